// The framework's view of the runtime's library classes: native display objects and pictures
// found by class name in the class registry, and the sound library of the platform services.
#pragma once

#include <memory>
#include <string>

#include "framework/host/NativeLibrary.h"
#include "runtime/Application.h"
#include "runtime/native/NativeObject.h"

class RuntimeNativeLibrary : public framework::NativeLibrary {
public:
    explicit RuntimeNativeLibrary(runtime::Application& app) : _app(app) {}

    framework::NativeObjectPtr createDisplayObject(const std::string& className) override;
    framework::PicturePtr createBitmap(const std::string& className) override;
    void loadSoundLibrary(const std::string& address, std::function<void(bool)> done) override;
    framework::MediaSoundPtr createSound(const std::string& className) override;

    // A runtime native object seen through the framework's interface; `className` is the name
    // it was made by (empty: the class the library made it from, if any).
    static framework::NativeObjectPtr view(std::shared_ptr<runtime::NativeObject> object, std::string className = "");
    // The runtime object behind a view made here, none for any other object.
    static std::shared_ptr<runtime::NativeObject> runtimeObject(const framework::NativeObjectPtr& view);

private:
    runtime::Application& _app;
};
