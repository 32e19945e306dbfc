#pragma once
// The usable templates of the wizard, by title.
#include "shell/dbwizard/DBsListCtrl.h"

namespace dbwizard {

class NewDBsListCtrl : public DBsListCtrl {
    Q_OBJECT
public:
    using DBsListCtrl::DBsListCtrl;

    void init(DBWizardData* data) override;
    // Puts the template's row before the row at the position and answers the row it took.
    int insertTemplate(int position, int templateId, const QString& title);
    QString getToolTipText(int row, int column) const override;
    QString getViewProfileName() const override { return QStringLiteral("NewDBsView"); }

protected:
    void onColumnClick(int column) override;

private:
    std::wstring titleOf(int id) const;
};

} // namespace dbwizard
