/*
 * Holds the job's inputs and results between runs, and supplies the thread procedure that runs one
 * job and records how it ended.
 */
#include "dataengine/ExportThread.h"

#include "dataengine/Data.h"
#include "zrimex/exportengine/ZRExport.h"
#include "zrimex/exportengine/ZRExportMapping.h"
#include "zrimex/printengine/ZRPrintout.h"

namespace dataengine {

ExportThread::ExportThread() : m_Item(UserEntity::getEmptyUserEntity()) {}

ExportThread::~ExportThread()
{
    terminate(true, false);
}

void ExportThread::resetJob(bool deletePrintout)
{
    // Releasing gives up the pointer without deleting, so the reset below finds nothing to
    // destroy.
    if (!deletePrintout)
        (void)m_pPrintout.release(); // the print preview owns it now
    m_pPrintout.reset();
    m_pExportMapping.reset();
    m_pExport.reset();
    m_nJobKind = EXPORT_JOB_NONE;
    m_nPrintRequest = 0;
    m_nExportScope = 0;
    m_bSingleForm = false;
    m_Item = UserEntity::getEmptyUserEntity();
}

unsigned exportThreadProc(void* parameter)
{
    auto* data = static_cast<Data*>(parameter);
    ExportThread& thread = data->getExportThread();
    if (data->runExportJob())
        thread.threadDone();
    else
        thread.threadKilled();
    // Comes after the outcome is recorded, so whoever waits for the unlock finds it set.
    thread.unlock();
    return 0;
}

} // namespace dataengine
