// The browser's store: each store's tree as JSON in localStorage under "vardemont:" + name,
// written synchronously. A value that does not parse is kept aside under a timestamped key,
// logged, and read as empty.
#pragma once

#include <memory>
#include <string>

#include "runtime/LocalStore.h"

namespace backend {

class WebLocalStore : public runtime::LocalStore {
public:
    static std::shared_ptr<WebLocalStore> open(const std::string& name);
    bool flush() override;
    std::size_t size() const override { return _bytes; }
    void clear() override;

private:
    explicit WebLocalStore(std::string name) : LocalStore(std::move(name)) {}
    std::string key() const { return "vardemont:" + _name; }
    std::size_t _bytes = 0;
};

runtime::StoreOpener webStoreOpener();

}  // namespace backend
