#pragma once
// The export thread of the open database and the job it runs: the owner (the main frame) fills the job fields
// and starts it; the worker fills the printout or the export; the owner takes the result after the final
// job message and resets the job.
#include <memory>
#include <string>

#include "common/ZRThread.h"
#include "dataengine/UserEntity.h"

namespace printengine {
class ZRPrintout;
}

namespace exportengine {
class ZRExport;
class ZRExportMapping;
}

namespace dataengine {

enum ExportJobKindEnum : int { EXPORT_JOB_NONE = 0, EXPORT_JOB_PRINT = 1, EXPORT_JOB_CSV = 2, EXPORT_JOB_FILES = 3 };
// What a file export writes: the attachments of the listed items or of the shown item.
enum ExportScopeEnum : int { EXPORT_SCOPE_LIST = 1, EXPORT_SCOPE_SHOWN_ITEM = 2 };

class ExportThread : public zrcommon::ZRThread {
public:
    ExportThread();
    // Stops a worker that still runs before the job it works on goes.
    ~ExportThread() override;

    std::wstring getRuntimeClassName() const override { return L"Data::ExportThread"; }

    // Without deletePrintout the printout is only forgotten: the print preview owns it by then.
    void resetJob(bool deletePrintout);

    std::unique_ptr<printengine::ZRPrintout> m_pPrintout;
    std::unique_ptr<exportengine::ZRExportMapping> m_pExportMapping;
    std::unique_ptr<exportengine::ZRExport> m_pExport;
    int m_nJobKind = EXPORT_JOB_NONE;
    int m_nPrintRequest = 0; // 1 item list, 2 shown item
    int m_nExportScope = 0;  // 1 the items of the list, 2 the shown item
    bool m_bSingleForm = false;
    UserEntity m_Item;
};

// The export thread's procedure: one run of the job of the Data given as parameter.
unsigned exportThreadProc(void* data);

} // namespace dataengine
