/*
 * Gives engine code under test its settings, open data and locale pictures. A service object
 * registers itself when built and deregisters when destroyed, so a fixture member covers one test.
 * The locale provider is held by shared pointer instead and stays in force until uninstall is
 * called.
 */
#pragma once
// Application services and locale formats for tests, installed while they live.
#include "dataengine/AppServices.h"
#include "platform/LocaleTimeFormats.h"

#include <memory>
#include <vector>

namespace dataengine::test {

class TestServices : public AppServices {
public:
    TestServices() { installAppServices(this); }
    // Clears the registration outright, with no return to an earlier one, so two instances must
    // not overlap.
    ~TestServices() override { installAppServices(nullptr); }

    AppSettings& getSettings() override { return settings; }
    Data* getData() override { return data; }
    std::wstring getTemplatesFolder() const override { return L"/opt/fwk/templates"; }
    // Only records the address, so a test can check the request without a browser starting.
    void openUrl(const std::wstring& url) override { opened.push_back(url); }

    AppSettings settings;
    Data* data = nullptr;
    std::vector<std::wstring> opened;
};

// The user's and the system's locale both with these pictures.
class TestLocale : public zrplatform::LocaleTimeFormatsProvider {
public:
    static void install(const std::wstring& shortDate, const std::wstring& time)
    {
        auto provider = std::make_shared<TestLocale>();
        provider->m_Formats.shortDate = shortDate;
        provider->m_Formats.longDate = shortDate;
        provider->m_Formats.time = time;
        zrplatform::setLocaleTimeFormatsProvider(provider);
    }
    static void uninstall() { zrplatform::setLocaleTimeFormatsProvider(nullptr); }

    zrplatform::LocaleTimeFormats userDefault() const override { return m_Formats; }
    zrplatform::LocaleTimeFormats systemDefault() const override { return m_Formats; }

private:
    zrplatform::LocaleTimeFormats m_Formats;
};

} // namespace dataengine::test
