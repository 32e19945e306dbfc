#pragma once
// The "Export" dialog: which columns of the current items go into a CSV file, under which names, and where the
// file goes. It edits its own copy of the mapping; after Export the owner takes the user's choices back.
#include "zrimex/exportengine/ZRExportMapping.h"

#include <QDialog>
#include <QMessageBox>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zrlistctrl {
class ZRListCtrl;
}

namespace exportview {

class ZRExportWizardDlg : public QDialog {
    Q_OBJECT
public:
    enum Column { COLUMN_EXPORT = 0, COLUMN_SOURCE = 1, COLUMN_TARGET = 2 };

    explicit ZRExportWizardDlg(const exportengine::ZRExportMapping& mapping, QWidget* parent = nullptr);
    ~ZRExportWizardDlg() override;

    // After Export it holds the user's choices; after Cancel the mapping as given.
    const exportengine::ZRExportMapping& getExportMapping() const { return m_Mapping; }

    zrlistctrl::ZRListCtrl* grid() const { return m_pGrid; }
    QLineEdit* pathEdit() const { return m_pPathEdit; }
    QCheckBox* checkAllBox() const { return m_pCheckAllBox; }
    QPushButton* chooseFileButton() const { return m_pChooseFileButton; }
    QPushButton* exportButton() const { return m_pExportButton; }

    // The default target: fwk.csv in the home folder; empty without one.
    static void initFilePath(std::wstring& path);
    // A path is valid when its folder exists; a file without folder or in the root is not tested.
    static bool validateFilePath(const std::wstring& path);

public slots:
    void accept() override;

protected:
    bool validateMappingGrid();
    bool validate();
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void fillGrid();
    void onChooseFileBtn();
    void onCheckUncheckAll();
    void showMessage(QMessageBox::Icon icon, const QString& text);

    zrlistctrl::ZRListCtrl* m_pGrid = nullptr;
    exportengine::ZRExportMapping m_Mapping;
    QLineEdit* m_pPathEdit = nullptr;
    QCheckBox* m_pCheckAllBox = nullptr;
    QPushButton* m_pChooseFileButton = nullptr;
    QPushButton* m_pExportButton = nullptr;
    bool m_bAllChecked = true;
    bool m_bColumnsSized = false;
};

} // namespace exportview
