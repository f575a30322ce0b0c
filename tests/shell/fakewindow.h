#pragma once

// The main window as far as the settings store sees it, for the store's
// tests: it records what the store does to it.

#include "shell/formstorage.h"

#include <QStringList>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class FakeWindow : public TFormStorage::Host {
public:
    using Lines = std::vector<std::string>;
    struct Box {
        std::string text;
        Lines items;
    };

    FakeWindow() {
        current.flags = 0;
        current.showCmd = platform::showcmd::ShowNormal;
        current.normalPosition = {309, 170, 715, 598};
        for (const char* name : {"search", "searchcountry", "searchmobil", "cbFindFriends"})
            boxes[name] = Box{};
    }

    platform::WindowPlacement placement() const override { return current; }
    void setPlacement(const platform::WindowPlacement& p) override {
        applied = p;
        // Hide only means "do not show it now": the window shows normally later.
        const int shown = current.showCmd;
        current = p;
        if (p.showCmd == platform::showcmd::Hide)
            current.showCmd = shown;
    }
    bool isVisible() const override { return visible; }
    bool applicationMinimized() const override { return minimized; }
    platform::Size screenSize() const override { return screen; }
    int pixelsPerInch() const override { return ppi; }
    platform::Size frameSize() const override { return {4, 4}; }
    void setMaximizedPosition(platform::Point p) override { current.maxPosition = p; }
    void setWindowState(State s) override { state = s; }
    void postMinimize() override { ++minimizePosts; }
    void useDesignedPosition() override { designed = true; }
    std::optional<std::string> boxText(const std::string& c) const override {
        auto it = boxes.find(c);
        return it == boxes.end() ? std::nullopt : std::optional(it->second.text);
    }
    void setBoxText(const std::string& c, const std::string& text) override {
        if (c == broken)
            throw std::runtime_error("box gone");
        if (auto it = boxes.find(c); it != boxes.end())
            it->second.text = text;
    }
    std::optional<Lines> boxItems(const std::string& c) const override {
        auto it = boxes.find(c);
        return it == boxes.end() ? std::nullopt : std::optional(it->second.items);
    }
    void setBoxItems(const std::string& c, const Lines& items) override {
        if (c == broken)
            throw std::runtime_error("box gone");
        if (auto it = boxes.find(c); it != boxes.end())
            it->second.items = items;
    }
    void showError(const QString& text) override { errors << text; }

    platform::WindowPlacement current;
    bool visible = false;
    bool minimized = false;
    platform::Size screen{1024, 768};
    int ppi = 96;
    std::map<std::string, Box> boxes;
    std::string broken; // a box whose setters fail

    std::optional<platform::WindowPlacement> applied;
    std::optional<State> state;
    int minimizePosts = 0;
    bool designed = false;
    QStringList errors;
};
