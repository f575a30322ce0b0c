#pragma once

// The grid of the countries tab: two columns (country, code), one row per
// line, never fewer than one row; rows 16 high, whole-row selection of a
// range, columns resizable by dragging the grid line between them.

#include "core/entrynumber.h"
#include "core/views.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <optional>

class CountryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(core::CountryRows rows);
    const core::CountryRows& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Where the hint of a row is made, each time it is shown.
    using HintSource = std::function<QString(const core::CountryRow&)>;
    void setHintSource(HintSource source) { hintSource_ = std::move(source); }

private:
    core::CountryRows rows_;
    HintSource hintSource_;
};

class CountryGrid : public QTableView {
    Q_OBJECT
public:
    explicit CountryGrid(QWidget* parent = nullptr);

    CountryGridModel* gridModel() const { return model_; }
    void showRows(core::CountryRows rows);
    QString cell(int column, int row) const;
    // A row as Ctrl+C and "Копировать" give it: its two cells with a tab between.
    QString rowText(int row) const;
    // The number the rows carry when they answer one; a row's code otherwise.
    using NumberReader = std::function<std::optional<core::EntryNumber>()>;
    void setNumberReader(NumberReader reader) { numberReader_ = std::move(reader); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The column whose right grid line lies under x, or -1.
    int columnEdgeAt(int x) const;

    CountryGridModel* model_;
    int resizing_ = -1;
    int resizeOrigin_ = 0;
    int resizeWidth_ = 0;
    NumberReader numberReader_;
};
