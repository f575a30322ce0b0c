#pragma once

// A registry whose keys and values the test plants.

#include "platform/registry.h"

#include <map>
#include <set>
#include <string>

namespace nettest {

class PlantedRegistry : public platform::RegistryReader {
public:
    static constexpr const char* kWindowsKey = "Software\\Microsoft\\Windows\\CurrentVersion";
    static constexpr const char* kOwnKey = "Software\\Korvantex";

    // The Windows key exists, and ProxyServer holds the value.
    static PlantedRegistry withProxy(const std::string& value) {
        PlantedRegistry r;
        r.plant(kWindowsKey, value);
        return r;
    }

    void addKey(const std::string& key) { keys_.insert(key); }
    // The key exists and its "Internet Settings" subkey holds ProxyServer.
    void plant(const std::string& key, const std::string& proxyServer) {
        addKey(key);
        values_[key + "\\Internet Settings"] = proxyServer;
    }

    bool keyExists(std::string_view key) const override {
        return keys_.count(std::string(key)) > 0;
    }
    std::optional<std::string> stringValue(std::string_view key,
                                           std::string_view name) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end() || name != "ProxyServer")
            return std::nullopt;
        return it->second;
    }

private:
    std::set<std::string> keys_;
    std::map<std::string, std::string> values_;
};

} // namespace nettest
