#pragma once

// Small fixtures of the core tests: a temporary data folder written in cp1251,
// and recorders of what loading and building tell the user.

#include "../tempfolder.h"
#include "core/feedback.h"
#include "core/lineholder.h"
#include "core/views.h"
#include "platform/text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fixture {

// UTF-8 source text to the cp1251 bytes of the data files.
inline std::string cp(std::string_view utf8) {
    return platform::utf8ToCp1251(utf8);
}
inline std::string utf8(std::string_view cp1251) {
    return platform::cp1251ToUtf8(cp1251);
}

class DataDir {
public:
    // The folder with its trailing separator, as the loaders take it.
    std::string dir() const { return folder_.dir(); }
    // Writes the UTF-8 text as cp1251 bytes.
    void write(const std::string& name, std::string_view utf8Text) const {
        writeBytes(name, cp(utf8Text));
    }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
    }
    void remove(const std::string& name) const { std::filesystem::remove(folder_.path() / name); }

private:
    testfolder::TempFolder folder_{"telvarix-data"};
};

// Every call in order, as "wait:TEXT", "hide", "message:TEXT".
class RecordingFeedback : public core::Feedback {
public:
    std::vector<std::string> calls;
    void showWait(const std::string& text) override { calls.push_back("wait:" + text); }
    void hideWait() override { calls.push_back("hide"); }
    void showMessage(const std::string& text) override { calls.push_back("message:" + text); }

    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("message:", 0) == 0)
                out.push_back(c.substr(8));
        return out;
    }
};

class RecordingViews : public core::ViewSink {
public:
    core::ViewTree town, mobile, friends;
    core::CountryRows countries;
    std::vector<std::string> order;
    void showTownTree(core::ViewTree t) override {
        town = std::move(t);
        order.push_back("town");
    }
    void showMobileTree(core::ViewTree t) override {
        mobile = std::move(t);
        order.push_back("mobile");
    }
    void showCountryRows(core::CountryRows r) override {
        countries = std::move(r);
        order.push_back("country");
    }
    void showFriendsTree(core::ViewTree t) override {
        friends = std::move(t);
        order.push_back("friends");
    }
};

inline std::vector<std::string> lines(const core::LineHolder& holder) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < holder.count(); ++i)
        out.push_back(utf8(holder.at(i)));
    return out;
}

// A tree as indented UTF-8 text, one node a line, two blanks a level,
// with the node's image numbers and a '+' for an expanded node.
inline std::string outline(const core::ViewTree& tree, bool withImages = false) {
    std::string out;
    auto walk = [&](auto&& self, std::size_t depth, std::uint32_t first,
                    std::uint32_t count) -> void {
        for (std::uint32_t i = first; i < first + count; ++i) {
            const core::ViewNode& n = tree.level(depth)[i];
            out += std::string(depth * 2, ' ') + utf8(tree.text(n));
            if (withImages)
                out += " {" + std::to_string(n.image) + std::to_string(n.selectedImage) +
                       (n.expanded ? "+" : "") + "}";
            out += "\n";
            if (const std::uint32_t children = tree.childCount(depth, i))
                self(self, depth + 1, n.firstChild, children);
        }
    };
    walk(walk, 0, 0, static_cast<std::uint32_t>(tree.level(0).size()));
    return out;
}

inline core::LineHolder holderOf(const std::vector<std::string>& utf8Lines, bool sorted = false) {
    core::LineHolder h;
    h.setSorted(sorted);
    for (const auto& l : utf8Lines)
        h.add(cp(l));
    return h;
}

} // namespace fixture
