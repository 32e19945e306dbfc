#pragma once
// A tabbed dialog with OK, Cancel and Apply whose pages move their data through load and save. Every
// shown page writes its controls back whenever a page is left and at every idle moment; Apply is enabled
// while the derived sheet's data differ from the stored state; OK and Apply store them (applyChanges).
#include <QDialog>
#include <QTimer>

#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace zrgui {

class ZRPage;

class ZRPropertySheet : public QDialog {
    Q_OBJECT
public:
    ZRPropertySheet(const QString& caption, QWidget* parent = nullptr, int selectPage = 0);
    ~ZRPropertySheet() override;

    // The sheet owns the pages it is given.
    void addPage(ZRPage* page);
    int getPageCount() const { return static_cast<int>(m_Pages.size()); }
    ZRPage* getPage(int index) const;
    int getActiveIndex() const;
    ZRPage* getActivePage() const;
    // Makes the page active without asking the current one (before the sheet is shown, or to go back to
    // a page that refused).
    void setActivePage(int index);

    void setStyle(int flags) { m_nStyle |= flags; }
    void removeStyle(int flags) { m_nStyle &= ~flags; }
    int getStyle() const { return m_nStyle; }

    // Writes every shown page back, in page order; false as soon as one refuses.
    virtual bool save(bool flag);
    // Stores the sheet's data; true lets OK close the sheet.
    virtual bool applyChanges() = 0;
    // Whether the sheet's data differ from the stored state.
    virtual bool isModified() = 0;

    virtual void OnOK();
    virtual void OnApply();
    // The idle moment: the active page's idle work, a silent write-back of every shown page, and Apply
    // enabled as isModified answers.
    void onKickIdle();

    QTabWidget* tabWidget() const { return m_pTabs; }
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;
    QPushButton* applyButton() const;

protected:
    // Runs once, when the sheet is first shown, after its active page was made.
    virtual void onInitDialog() {}
    // The active page changed (by the user or by the program).
    virtual void onActivePageChanged() {}

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onCurrentChanged(int index);
    // The sheet or a window it opened (a font dialog, a message box): input there can change the sheet's data,
    // which the idle moment after it takes up.
    bool isOwnWindow(const QWidget* window) const;
    // Makes the refusing page of the last save active.
    void stayOnRefusingPage();

    QTabWidget* m_pTabs = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    std::vector<ZRPage*> m_Pages;
    QTimer m_IdleTimer;
    int m_nStyle = 0;
    int m_nSelectPage = 0;
    int m_nActive = -1;
    int m_nRefusingPage = -1;
    bool m_bSwitching = false;
    bool m_bInitialised = false;
};

} // namespace zrgui
