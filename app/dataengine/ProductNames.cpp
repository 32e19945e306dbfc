/*
 * Holds the program's fixed names as function-local statics, built at the first call, so the
 * returned references stay valid until exit.
 */
#include "dataengine/ProductNames.h"

namespace dataengine {

const std::wstring& getProductName()
{
    static const std::wstring name = L"Fernwick";
    return name;
}

const std::wstring& getCompanyName()
{
    static const std::wstring name = L"Varnel";
    return name;
}

const std::wstring& getCompanyWebAddress()
{
    static const std::wstring address = L"https://www.varnel.com/";
    return address;
}

} // namespace dataengine
