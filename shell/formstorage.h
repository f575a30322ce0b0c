#pragma once

// The main window's settings store (FormStorage1): the window's place on the
// screen and its state, and the search boxes' texts and histories, kept in
// "kvPhone.ini" from one run to the next. It works on the window only through
// TFormStorage::Host, so that tests can stand in for the window.

#include "platform/placement.h"
#include "platform/profile.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TFormStorage {
public:
    // What the store needs of the window it serves. Box texts and history
    // lines are cp1251 bytes, as they stand in the settings file.
    class Host {
    public:
        enum class State { Normal, Maximized };

        virtual ~Host() = default;

        // The placement as the window has it now. Its normal rectangle is the
        // window's frame in the normal state: left, top, left + width, top + height.
        virtual platform::WindowPlacement placement() const = 0;
        // Gives the window the placement's flags, positions and normal
        // rectangle. A show command of showcmd::Hide asks for no showing: the
        // store applies it before the window is first shown.
        virtual void setPlacement(const platform::WindowPlacement& placement) = 0;
        virtual bool isVisible() const = 0;
        // Whether the application is minimised (to the taskbar or the tray).
        virtual bool applicationMinimized() const = 0;
        // The whole screen in pixels, and its pixels per inch.
        virtual platform::Size screenSize() const = 0;
        virtual int pixelsPerInch() const = 0;
        // The width and height of a sizing window frame.
        virtual platform::Size frameSize() const = 0;
        // Where the window goes when maximised, reported back in placement().
        virtual void setMaximizedPosition(platform::Point position) = 0;
        // Normal or maximised, then a repaint.
        virtual void setWindowState(State state) = 0;
        // Minimises the application as soon as the event loop runs, by the
        // same way as the minimise box, so that it goes to the tray.
        virtual void postMinimize() = 0;
        // From "centred on the screen" to "where it was put", so that the
        // stored place is not centred again when the window shows.
        virtual void useDesignedPosition() = 0;
        // A box by its component name ("search", "searchcountry", ...). For a
        // name that is no box of the window the getters give nothing and the
        // setters do nothing.
        virtual std::optional<std::string> boxText(const std::string& component) const = 0;
        virtual void setBoxText(const std::string& component, const std::string& text) = 0;
        virtual std::optional<std::vector<std::string>>
        boxItems(const std::string& component) const = 0;
        virtual void setBoxItems(const std::string& component,
                                 const std::vector<std::string>& items) = 0;
        // The standard error box with this text.
        virtual void showError(const QString& text) = 0;
    };

    // A bare file name lives in the user's configuration folder
    // (platform::profilePath); tests hand in a full path. Where the user
    // has no such folder, the settings are kept in memory for this run
    // alone, nothing is read or written, and the store says so on standard
    // error.
    explicit TFormStorage(Host& host, std::string_view iniFileName = platform::kSettingsFileName);

    // In the window's show event, ahead of the window's own show handler.
    void restore();
    // In the window's close query, once closing is allowed.
    void saveOnClose();
    // In the window's destroy event: saves only when no save has completed
    // since the last restore.
    void saveOnDestroy();

    bool restored() const { return restored_; }
    bool saved() const { return saved_; }
    // Empty when the settings are kept in memory.
    const std::string& iniFileName() const { return path_; }
    bool inMemory() const { return path_.empty(); }

private:
    enum class Kind { Text, Items };
    struct StoredProp {
        std::string component;
        Kind kind;
        std::string key; // component "_" property, as declared: "search_Text"
    };

    void restorePlacement(const platform::Profile& ini);
    void restoreState(const platform::Profile& ini);
    void restoreProp(const platform::Profile& ini, const StoredProp& prop);
    void save(bool destroying);
    bool writePlacement(platform::Profile& ini, bool destroying);
    bool writeProp(platform::Profile& ini, const StoredProp& prop);

    Host& host_;
    std::string path_;
    std::vector<StoredProp> props_;
    bool restored_ = false;
    bool saved_ = false;
};
