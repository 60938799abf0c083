// The browser's store: each store's tree as JSON in localStorage under "vardemont:" + name,
// written synchronously. A value that does not parse is kept aside under a timestamped key,
// logged, and read as empty; when the browser has no room for the copy, nothing is written
// over it this run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/LocalStore.h"

namespace backend {

class WebLocalStore : public runtime::LocalStore {
public:
    static std::shared_ptr<WebLocalStore> open(const std::string& name);
    bool flush() override;
    std::size_t size() const override { return _bytes; }
    void clear() override;
    void keepCopy(const std::string& reason) override;

private:
    explicit WebLocalStore(std::string name) : LocalStore(std::move(name)) {}
    std::string key() const { return "vardemont:" + _name; }
    // Copies the stored text to a timestamped key; false (and writes refused) without room.
    bool copyAside(const std::string& text, const std::string& problem);
    std::size_t _bytes = 0;
    bool _copyKept = false;
    std::optional<std::string> _refusal;
};

runtime::StoreOpener webStoreOpener();

}  // namespace backend
