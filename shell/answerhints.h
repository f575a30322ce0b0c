#pragma once

// The local time and the number's lines in the window: the hints of the
// entries of the four views, made each time a hint is shown, and the
// counts label, which tells the time of a number just answered and keeps it
// right while it shows it.

#include "core/directory.h"
#include "core/phonenumber.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

class CountryGrid;
class DirectoryTree;
class QLabel;

class AnswerHints {
public:
    enum Tab { Town, Mobile, Country, Friends };

    // The hints read `directory` as it is when they are shown; the label
    // is the window's counts label.
    AnswerHints(const core::Directory& directory, QLabel* label);

    // Gives the views their hints. The cities tree keeps its own hint below
    // an entry's.
    void attach(DirectoryTree* town, DirectoryTree* mobile, CountryGrid* countries,
                DirectoryTree* friends);

    // A tab's search of `text` (cp1251) is on show: when the text is a whole
    // number, its entries answer it, and the label tells the number's time.
    void searched(Tab tab, std::string_view text);
    // The whole number a tab's entries answer, if they answer one.
    const std::optional<core::PhoneNumber>& answered(Tab tab) const { return answered_[tab]; }
    // The views were rebuilt from the files: no entry answers a number.
    void forget();
    // The label's time once more, when it still shows one.
    void refresh();

private:
    QString labelText() const;

    const core::Directory& directory_;
    QLabel* label_;
    std::array<std::optional<core::PhoneNumber>, 4> answered_;
    std::optional<core::PhoneNumber> labelNumber_;
    QString labelShown_;
};
