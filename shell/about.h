#pragma once

// The About window: a borderless picture with the record count, the maker's
// links and its other products.

#include "core/directory.h"

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <array>

class QMouseEvent;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(const core::Directory& directory, QWidget* parent = nullptr);

    // Bottom to top: the background, the pictures, the texts and the areas
    // that take the pointer.
    QLabel* Image1;
    QLabel* imgClose;
    QLabel* imgCloseA;
    std::array<QLabel*, 4> imgProduct; // imgProduct1 ... imgProduct4
    QLabel* lblInfo;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* lblSite;
    QLabel* RxLabel1;
    QLabel* lblClose;
    std::array<QLabel*, 4> lblProduct; // lblProduct1 ... lblProduct4

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createBackground();
    void createCloseButton();
    void createTexts();
    void createLinks();
    void createProducts();
    void createAreas();
    QLabel* area(const char* name, const QRect& place, const QString& hint);

    void FormShow();
    void lblCloseClick();
    void lblCloseMouseEnter();
    void lblCloseMouseLeave();
    void lblSiteMouseEnter(QLabel* sender);
    void lblSiteMouseLeave(QLabel* sender);
    void lblSiteClick();
    void RxLabel1Click();
    void lblProductMouseEnter(int index);
    void lblProductMouseLeave(int index);
    void lblProductClick(int index);
    void Image1MouseDown(QMouseEvent* event);
    void Image1MouseMove(QMouseEvent* event);

    void mouseEnter(QObject* watched);
    void mouseLeave(QObject* watched);
    void click(QObject* watched);
    int productIndex(QObject* watched) const;

    const core::Directory& directory_;
    bool placed_ = false;
    QPoint pressPoint_; // where the mouse was last pressed on Image1
};

// The one About window of the program, made when it is first shown.
TfrmAbout* frmAbout();
void createAbout(const core::Directory& directory);
void destroyAbout();
