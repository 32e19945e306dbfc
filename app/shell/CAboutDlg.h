#pragma once
// The about box: product, version and build time, the maker's notice and web address, a picture, and a
// credits text folded out to the right by More.
#include "zrgui/ZRPicture.h"

#include <QDialog>
#include <QRect>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zrgui {
class ZRHyperLink;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // "Y-m-d H:i" of the moment this file was built.
    static QString buildTimeText();

    QPushButton* moreButton() const { return m_pMoreButton; }
    QPlainTextEdit* creditsEdit() const { return m_pCreditsEdit; }
    QLabel* versionLabel() const { return m_pVersionLabel; }
    QLabel* buildLabel() const { return m_pBuildLabel; }
    bool isExpanded() const { return m_bExpanded; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool initDialog();
    void onMore();

    QLabel* m_pVersionLabel = nullptr;
    QLabel* m_pNoticeLabel = nullptr;
    QLabel* m_pBuildLabel = nullptr;
    zrgui::ZRHyperLink* m_pSiteLink = nullptr;
    QPushButton* m_pMoreButton = nullptr;
    zrgui::ZRPicture m_Picture;
    QPlainTextEdit* m_pCreditsEdit = nullptr;
    bool m_bExpanded = false;
    bool m_bInitialised = false;
    QRect m_CollapsedRect;
};
