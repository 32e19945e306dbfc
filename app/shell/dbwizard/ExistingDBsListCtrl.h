#pragma once
// The known databases of the wizard: file title, size and last change of each, a missing file marked, and
// "Remove from list", which also takes the database off the settings' recent list.
#include "shell/dbwizard/DBsListCtrl.h"

#include <cstdint>
#include <map>

namespace dbwizard {

class ExistingDBsListCtrl : public DBsListCtrl {
    Q_OBJECT
public:
    enum { ID_REMOVE_FROM_LIST = 6 };

    using DBsListCtrl::DBsListCtrl;

    void init(DBWizardData* data) override;
    void fillList();
    void onMenuCommand(int command, const QPoint& point) override;
    void addMenuItems(QMenu& menu, const QPoint& point) override;
    QString getToolTipText(int row, int column) const override;
    QString getViewProfileName() const override { return QStringLiteral("ExistingDBsView"); }

protected:
    void onColumnClick(int column) override;

private:
    struct FileFacts {
        std::wstring title;
        std::uint64_t size = 0;
        std::uint64_t lastWrite = 0;
    };

    void removeDatabaseAt(const QPoint& point);
    // Where the label goes among the rows, which stay in ascending order of their labels.
    int sortedPosition(const QString& label) const;

    std::map<int, FileFacts> m_Facts;
};

} // namespace dbwizard
