/*
 * Turns an exception into the closing text by rethrowing it and letting the first matching handler
 * choose the wording.
 */
#include "shell/FatalException.h"

#include "common/ZRException.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"

std::wstring fatalExceptionText(std::exception_ptr error)
{
    try {
        // Rethrowing brings back the type for the handlers below; the pointer must hold an
        // exception, as rethrowing null is undefined.
        std::rethrow_exception(error);
    } catch (const zrdb::ZRDBException& e) {
        return zrplatform::formatString(L"Database exception occured. The application will close (%s).",
                                        e.message.c_str());
    } catch (const zrcommon::ZRException& e) {
        return zrplatform::formatString(L"Critical exception occured. The application will close (%s).",
                                        e.message.c_str());
    } catch (...) {
        return L"Unknown exception occured. The application will close.";
    }
}
