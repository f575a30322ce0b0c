#include "answerhints.h"

#include "core/answerzones.h"
#include "core/entryhint.h"
#include "core/localtimetext.h"
#include "core/numberfacts.h"
#include "core/numberowners.h"
#include "platform/zoneclock.h"
#include "shell/countrygrid.h"
#include "shell/directorytree.h"
#include "shell/viewtreemodel.h"

#include <QFontMetrics>
#include <QLabel>

AnswerHints::AnswerHints(const core::Directory& directory, QLabel* label)
    : directory_(directory), label_(label) {}

void AnswerHints::attach(DirectoryTree* town, DirectoryTree* mobile, CountryGrid* countries,
                         DirectoryTree* friends) {
    const auto treeHints = [this](DirectoryTree* tree, core::HintTab hintTab, Tab tab) {
        tree->viewModel()->setHintSource([this, tree, hintTab, tab](const core::ViewTree& view,
                                                                    std::size_t depth,
                                                                    std::uint32_t index) {
            QString hint = QString::fromStdString(core::TreeEntryHint(
                directory_, hintTab, view, depth, index, answered_[tab], platform::now()));
            // The tree's own hint stays below an entry's.
            if (hint.isEmpty() || tree->toolTip().isEmpty())
                return hint;
            return hint + QStringLiteral("\n\n") + tree->toolTip();
        });
    };
    treeHints(town, core::HintTab::Town, Town);
    treeHints(mobile, core::HintTab::Mobile, Mobile);
    treeHints(friends, core::HintTab::Friends, Friends);
    countries->gridModel()->setHintSource([this](const core::CountryRow& row) {
        return QString::fromStdString(
            core::CountryRowHint(directory_, row, answered_[Country], platform::now()));
    });
}

void AnswerHints::searched(Tab tab, std::string_view text) {
    answered_[tab] = core::AnsweredNumber(text);
    labelNumber_ = answered_[tab];
    labelShown_.clear();
    refresh();
}

void AnswerHints::forget() {
    answered_ = {};
    labelNumber_.reset();
}

QString AnswerHints::labelText() const {
    if (!labelNumber_)
        return {};
    const core::NumberOwners owners(directory_, *labelNumber_);
    const std::string time =
        core::LocalTimeText(core::NumberZones(owners, *labelNumber_, directory_.zones),
                            platform::now(), core::ZoneNaming::Brief, directory_.zones);
    return time.empty() ? QString() : QStringLiteral("Там сейчас ") + QString::fromStdString(time);
}

void AnswerHints::refresh() {
    // Once the counts (or anything else) took the label's place, it is left alone.
    if (!labelNumber_ || (!labelShown_.isEmpty() && label_->text() != labelShown_)) {
        labelNumber_.reset();
        return;
    }
    const QString text = labelText();
    if (text.isEmpty())
        return;
    labelShown_ = QFontMetrics(label_->font()).elidedText(text, Qt::ElideRight, label_->width());
    label_->setText(labelShown_);
}
