/*
 * Generates files in older formats, loads them through the update worker and checks forms, items,
 * result codes and file locks; further tests convert such files by saving them and load the
 * outcome again. The XML of a file is composed for a given version and written with a password. A
 * run on the worker sets direction and path, starts it and pumps messages until the result has
 * been posted. A window handler probes at that moment whether the file is still held, and passes
 * progress on to a hook that can request a stop. Failed conversions must leave the original bytes
 * in place and allow a second attempt.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/UTF8Conversion.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/UserEntity.h"
#include "platform/CFile.h"
#include "platform/WindowMessages.h"
#include "tests/dataengine/OlderFormatWriter.h"
#include "tests/dataengine/RecordingWindow.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/FileContent.h"
#include "tests/support/Polling.h"
#include "tests/support/TemporaryFolder.h"

namespace dataengine::test {
namespace {

using zrplatform::WM_APP_LOAD_SAVE_PROGRESS;

std::string bytesOf(const std::wstring& path)
{
    return fwktest::contentOf(std::filesystem::path(zrcommon::toUTF8(path)));
}

// Tries an exclusive open, which fails while another holder has the file. A file that is missing
// or unreadable would also give true, so the path must exist for the answer to mean anything.
bool isHeldByAnother(const std::wstring& path)
{
    zrplatform::CFile file;
    return !file.Open(path, zrplatform::CFile::modeRead | zrplatform::CFile::shareExclusive);
}

// Serves both layouts: as a document of its own in version 1.0 and embedded in the database
// document later. The layout test looks for its date mask, its max_id of 7 and its guid {G}.
const std::wstring kProperties =
    L"<properties><alarm_postpone_period>7</alarm_postpone_period><date_mask>D-M-Y</date_mask>"
    L"<time_mask>H:i</time_mask><decimal_point>,</decimal_point><search_data><data_type>0</data_type>"
    L"<match_case>0</match_case><value/><whole_word_only>0</whole_word_only><cats_mask/></search_data>"
    L"<controls_font face_name=\"Tahoma\" height=\"-12\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"400\" "
    L"italic=\"0\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
    L"pitch_and_family=\"0\"/>"
    L"<lists_font face_name=\"Tahoma\" height=\"-12\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"400\" "
    L"italic=\"0\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
    L"pitch_and_family=\"0\"/>"
    L"<labels_font face_name=\"Tahoma\" height=\"-11\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"700\" "
    L"italic=\"0\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
    L"pitch_and_family=\"0\"/>"
    L"<trees_font face_name=\"Tahoma\" height=\"-11\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"700\" "
    L"italic=\"0\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
    L"pitch_and_family=\"0\"/>"
    L"<max_id>7</max_id><creation_date>29990240&amp;-1894158336</creation_date><database_guid>{G}</database_guid>"
    L"</properties>";

// Garden has the mask 10 and names its parent by the mask of Home, 1. The layout test looks Garden
// up by that mask.
const std::wstring kCategories = L"<categories><max_mask>10</max_mask><categories_list>"
                                 L"<category name=\"Home\" parent=\"\" value=\"1\"/>"
                                 L"<category name=\"Garden\" parent=\"1\" value=\"10\"/></categories_list></categories>";

struct Record {
    int defid;
    std::wstring text; // a form's name or an item's value

    bool operator==(const Record&) const = default;
};

const std::vector<Record> kForms = {{1, L"Contact"}, {2, L"Note"}};
// Markup characters and letters from several scripts show whether escaping and text encoding
// survive the way through the file. The order matters too, as loaded items are compared with this
// list as a whole.
const std::vector<Record> kItems = {{1, L"Ann & Bob"}, {2, L"Grüße, 東京"}, {2, L"third <one>"}};

std::wstring escaped(const std::wstring& text)
{
    std::wstring out;
    // Each character is replaced on its own, so the ampersand of an entity just added is not
    // escaped a second time.
    for (wchar_t c : text)
        out += c == L'&' ? L"&amp;" : c == L'<' ? L"&lt;" : c == L'>' ? L"&gt;" : std::wstring(1, c);
    return out;
}

// Version 2.0 adds the category mask, and 2.1 adds the default mask and the value elements inside
// the field. The name goes into its attribute unescaped, so form names given here must be free of
// markup characters.
std::wstring formXml(const OlderFormatFile& file, const Record& form)
{
    std::wstring xml = L"<entity name=\"" + form.text + L"\" id=\"-1\" defid=\"" + std::to_wstring(form.defid)
        + L"\" maxorderid=\"1\" creationdate=\"\" modificationdate=\"\"";
    if (file.atLeast(2, 0))
        xml += L" cats_mask=\"\"";
    if (file.atLeast(2, 1))
        xml += L" default_cats_mask=\"\"";
    xml += L"><field name=\"Title\" orderid=\"0\" type=\"1\" rep=\"2\" style=\"1\" taborder=\"0\" pos_left=\"1\" "
           L"pos_top=\"2\" pos_right=\"300\" pos_bottom=\"20\">";
    if (file.atLeast(2, 1))
        xml += L"<value_collection max_id=\"1\"/><field_value/>";
    return xml + L"</field></entity>";
}

std::wstring itemXml(const OlderFormatFile& file, const Record& item, int id)
{
    std::wstring xml = L"<entity defid=\"" + std::to_wstring(item.defid) + L"\" id=\"" + std::to_wstring(id)
        + L"\" creationdate=\"\" modificationdate=\"\"";
    if (file.atLeast(2, 0))
        xml += L" cats_mask=\"1\"";
    xml += L"><field name=\"Title\" orderid=\"0\" type=\"1\" rep=\"2\">";
    // Up to version 2.0 the value is the text of the field itself; from 2.1 it sits in a
    // field_value element. "0200" therefore takes the second branch and "0201" the first.
    xml += file.atLeast(2, 1) ? L"<field_value>" + escaped(item.text) + L"</field_value>" : escaped(item.text);
    return xml + L"</field></entity>";
}

// The stored count includes the header as a step of its own: two forms and three items give 2 + 3
// + 1 = 6. Progress is reckoned in these steps.
std::wstring headerChildren(size_t records)
{
    return L"<max_id>7</max_id><creation_date>29990240&amp;-1894158336</creation_date><items_count>"
        + std::to_wstring(records + 1) + L"</items_count><database_guid>{G}</database_guid>";
}

// A file of two forms and these items, in the layout of its version.
OlderFormatFile sampleFile(const std::string& versionDigits, const std::vector<Record>& items = kItems,
                           CountForm counts = CountForm::plain)
{
    OlderFormatFile file;
    file.versionDigits = versionDigits;
    file.password = L"secret";
    file.counts = counts;
    for (const Record& form : kForms)
        file.forms.push_back(formXml(file, form));
    for (size_t i = 0; i < items.size(); ++i)
        file.items.push_back(itemXml(file, items[i], static_cast<int>(i) + 1));
    const std::wstring header = headerChildren(kForms.size() + items.size());
    // Version 1.0 keeps its header, its properties and its records as separate pieces. Later
    // versions, 1.1 included, put everything into a single database document.
    if (versionDigits == "0100") {
        file.properties = kProperties;
        file.headerDocument = L"<header>" + header + L"</header>";
        return file;
    }
    // Records on lines of their own, as a writer that indents its document leaves them.
    std::wstring document = L"<database>\n<data>" + header + L"</data>\n" + kProperties + L"\n";
    // Categories arrive with major version 2, so a 1.1 file has the later layout but none of them.
    if (file.major() > 1)
        document += kCategories + L"\n";
    document += L"<entity_definitions>\n";
    for (const std::wstring& form : file.forms)
        document += L"  " + form + L"\n";
    document += L"</entity_definitions>\n<user_data>\n";
    for (const std::wstring& item : file.items)
        document += L"  " + item + L"\n";
    file.database = document + L"</user_data>\n</database>";
    return file;
}

// Uses the iterator of the data set itself, so no other walk over the forms may be under way. The
// loop ends at null, and an object of another class would end it as well, because the cast gives
// null for it.
std::vector<std::wstring> formNames(Data& data)
{
    std::vector<std::wstring> names;
    EntityDefsDataSet& forms = data.getSerializator().getEntityDefs();
    if (forms.initIterator())
        while (const auto* form = dynamic_cast<const Entity*>(forms.getNextObject()))
            names.push_back(form->name);
    return names;
}

// Takes the field with order id 0, which is the Title that itemXml() writes, so the outcome can be
// compared directly with the records the file was made from.
std::vector<Record> itemsOf(Data& data)
{
    std::vector<Record> items;
    UserDataSet& set = data.getSerializator().getUserDataSet();
    if (set.initIterator())
        while (const auto* item = dynamic_cast<const UserEntity*>(set.getNextObject()))
            items.push_back({item->defid, item->getFieldByOrderId(0).value});
    return items;
}

class OlderFormatReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.window.onMessage = [this](const Message& m) {
            if (m.message != WM_APP_LOAD_SAVE_PROGRESS)
                return;
            // One message serves two purposes. A low word of 0xFFFF in wParam marks progress, with
            // the percentage in the high word of lParam; another low word is the result code. The
            // lock is probed right here, because by the time the test resumes the file could have
            // been released.
            if ((m.wParam & 0xFFFF) != 0xFFFF)
                heldWhenResultArrived = isHeldByAnother(path);
            else if (onProgress)
                onProgress(static_cast<int>(m.lParam >> 16));
        };
    }

    // One load or save on the update worker; the result as its one posted message gives it.
    int runOnWorker(Data& data, bool store)
    {
        data.addListener(window.handle(), DATA_EVENT_STORAGE);
        // results() looks through everything recorded, so a result left over from an earlier run
        // would end the wait below at once.
        window.window.messages.clear();
        // Direction and path are handed over through the thread object and must be in place before
        // startUpdate().
        data.getUpdateThread().updateStore = store;
        data.getUpdateThread().updatePath = path;
        EXPECT_TRUE(data.startUpdate());
        // The result comes as a message to a window of this thread, so the thread has to keep
        // pumping while it waits.
        EXPECT_TRUE(fwktest::pumpUntil(window.dispatcher, [&] { return !results().empty(); }));
        // The result can arrive before the worker has wound up. Waiting for it here lets callers
        // inspect the data and the file without running against it.
        data.getUpdateThread().waitForUnlock(true);
        const std::vector<int> posted = results();
        EXPECT_EQ(posted.size(), 1u);
        // No message can yield -1, since a result is a low word from 0 to 65534; it stands for a
        // wait that ended without one.
        return posted.empty() ? -1 : posted.front();
    }

    std::vector<int> results() const
    {
        std::vector<int> found;
        for (const Message& m : window.window.of(WM_APP_LOAD_SAVE_PROGRESS))
            if ((m.wParam & 0xFFFF) != 0xFFFF)
                found.push_back(static_cast<int>(m.wParam & 0xFFFF));
        return found;
    }

    std::vector<int> percentages() const
    {
        std::vector<int> found;
        for (const Message& m : window.window.of(WM_APP_LOAD_SAVE_PROGRESS))
            if ((m.wParam & 0xFFFF) == 0xFFFF)
                found.push_back(static_cast<int>(m.lParam >> 16));
        return found;
    }

    // Opens the file as the shell does and loads it; the open's code when that already fails.
    int openAndLoad(Data& data, const std::wstring& password = L"secret")
    {
        data.closeDatabase();
        const int opened = data.openDatabase(path, false);
        // A failed open ends the attempt before the worker starts, so a test that expects a code
        // from here accepts it from either step.
        if (opened != 0)
            return opened;
        data.setPassword(password);
        return runOnWorker(data, false);
    }

    // Declared ahead of path, whose initializer uses it; members are initialized in the order of
    // their declaration.
    fwktest::TemporaryFolder folder;
    std::wstring path = folder.wide("Old.fwk");
    RecordingWindowOnThisThread window;
    TestServices services;
    bool heldWhenResultArrived = false;
    // Called on the test thread for each progress message while a run is being pumped. Whatever it
    // captures must outlive the run.
    std::function<void(int)> onProgress;
};

TEST_F(OlderFormatReaderTest, EveryLayoutLoadsItsFormsItemsAndProperties)
{
    const struct {
        std::string version;
        CountForm counts;
        bool categories;
    } cases[] = {
        {"0100", CountForm::plain, false},
        {"0100", CountForm::encryptedText, false},
        {"0101", CountForm::plain, false}, // a later layout without categories
        {"0200", CountForm::plain, true},
        {"0201", CountForm::plain, true},
        {"0300", CountForm::plain, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version + (c.counts == CountForm::plain ? " plain" : " encrypted"));
        sampleFile(c.version, kItems, c.counts).write(path);
        // Compared again after closing, to show that loading left the file untouched.
        const std::string before = bytesOf(path);
        Data data(true);
        ASSERT_EQ(openAndLoad(data), 0);

        EXPECT_EQ(formNames(data), (std::vector<std::wstring>{L"Contact", L"Note"}));
        EXPECT_TRUE(itemsOf(data) == kItems);
        const Properties properties = *data.getProperties();
        EXPECT_EQ(properties.database_guid, L"{G}");
        EXPECT_EQ(properties.max_id, 7u);
        EXPECT_EQ(properties.date_mask, L"D-M-Y");
        const Category garden = data.getSerializator().getCategories().findByMask(zrcommon::ZRBitMask(L"10"));
        // A file without categories finds nothing under the mask, and the lookup then gives a
        // category with an empty name.
        EXPECT_EQ(garden.getName(), c.categories ? L"Garden" : L"");
        EXPECT_GT(data.getSerializator().getResourceItemSet().size(), 0);

        const std::vector<int> progress = percentages();
        // back() needs at least one element, so an empty list ends the test here. Percentages may
        // repeat but must not fall.
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), 100);
        // Held until the database is closed or converted; never written.
        EXPECT_TRUE(heldWhenResultArrived);
        data.closeDatabase();
        EXPECT_FALSE(isHeldByAnother(path));
        EXPECT_EQ(bytesOf(path), before);
    }
}

TEST_F(OlderFormatReaderTest, DamagedFilesGiveTheirCodeAndAreReleasedBeforeTheResult)
{
    using Tail = std::function<void(zrcrypt::ZRArchive&)>;
    // The cast selects the operator of the base archive, so the number goes in as a plain integer.
    // The text variant uses the operator of ZRArchive instead.
    const auto plain = [](int32_t value) {
        return [value](zrcrypt::ZRArchive& a) { static_cast<zrplatform::CArchive&>(a) << value; };
    };
    const auto text = [](const std::wstring& value) { return [value](zrcrypt::ZRArchive& a) { a << value; }; };
    // Runs two writers in order, for a count followed by the start of the record it announces.
    const auto both = [](Tail first, Tail second) {
        return [first, second](zrcrypt::ZRArchive& a) {
            first(a);
            second(a);
        };
    };
    const OlderFormatFile good = sampleFile("0100");
    // Counts and lengths from a file have to be checked against the bytes that are left:
    // 0x7FFFFFFF records cannot fit, nor can a record of 1000000 bytes behind a count of 1. These
    // give 13, as do a negative count and a text without digits. An element that is readable but
    // describes no form gives 2, and a version above the program's gives 7.
    const struct {
        const char* name;
        OlderFormatFile file;
        Tail tail;        // replaces the first layout's counted records
        size_t cutBytes;  // taken off the end of the file
        int code;
    } cases[] = {
        {"count past every byte left", good, plain(0x7FFFFFFF), 0, 13},
        {"negative count", good, plain(-1), 0, 13},
        {"count as text past the bytes left", good, text(L"99999"), 0, 13},
        {"count as text without digits", good, text(L"two"), 0, 13},
        {"record length past the end", good, both(plain(1), plain(1000000)), 0, 13},
        {"record cut short", good, {}, 10, 13},
        {"form that is no form", good, both(plain(1), text(L"<entity id=\"1\"/>")), 0, 2},
        {"later document cut short", sampleFile("0300"), {}, 10, 13},
        {"newer than the program", sampleFile("0900"), {}, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OlderFormatFile file = c.file;
        file.records = c.tail;
        file.write(path);
        if (c.cutBytes > 0) {
            // Has to be read before the stream below opens, because opening it for writing empties
            // the file.
            const std::string whole = bytesOf(path);
            std::ofstream(std::filesystem::path(zrcommon::toUTF8(path)), std::ios::binary)
                << whole.substr(0, whole.size() - c.cutBytes);
        }
        const std::string before = bytesOf(path);
        Data data(true);
        data.setPassword(file.password);
        // Straight to the load, as a file whose header the open would refuse never gets there.
        EXPECT_EQ(runOnWorker(data, false), c.code);
        // After a failure the file must be free by the time the result is posted, whereas a
        // successful load keeps holding it.
        EXPECT_FALSE(heldWhenResultArrived);
        EXPECT_EQ(bytesOf(path), before);
    }
}

TEST_F(OlderFormatReaderTest, MissingElementsAndAWrongPasswordAreRefused)
{
    // Removes the text from the opening tag to the end of the closing one. The tag is searched
    // without attributes and must be present, since erase() throws when the start was not found.
    const auto without = [](std::string version, const std::wstring& element) {
        OlderFormatFile file = sampleFile(version);
        const size_t start = file.database.find(L"<" + element + L">");
        const std::wstring close = L"</" + element + L">";
        file.database.erase(start, file.database.find(close) + close.size() - start);
        return file;
    };
    // The document breaks off with both elements still open.
    OlderFormatFile notXml = sampleFile("0300");
    notXml.database = L"<database><data>";
    // In both layouts a wrong password gives 2, apart from the 13 for content that cannot be used.
    // The case without categories takes version 2.0, because a 1.1 file loads without them.
    const struct {
        const char* name;
        OlderFormatFile file;
        std::wstring password;
        int code;
    } cases[] = {
        {"no user_data", without("0300", L"user_data"), L"secret", 13},
        {"no entity_definitions", without("0300", L"entity_definitions"), L"secret", 13},
        {"no categories in a version 2 file", without("0200", L"categories"), L"secret", 13},
        {"no properties", without("0300", L"properties"), L"secret", 13},
        {"not XML", notXml, L"secret", 13},
        {"wrong password, later layout", sampleFile("0300"), L"other", 2},
        {"wrong password, first layout", sampleFile("0100"), L"other", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.file.write(path);
        Data data(true);
        EXPECT_EQ(openAndLoad(data, c.password), c.code);
        EXPECT_FALSE(heldWhenResultArrived);
        // The Data object is still alive at this point, so it was the failed attempt that released
        // the file and not the destructor.
        EXPECT_FALSE(isHeldByAnother(path));
    }
}

TEST_F(OlderFormatReaderTest, AStopDuringTheItemsEndsTheLoadWithFifteen)
{
    for (const std::string version : {"0100", "0300"}) {
        SCOPED_TRACE(version);
        sampleFile(version).write(path);
        Data data(true);
        // 6 steps: the header, two forms, three items; past the forms the stop is asked for.
        onProgress = [&](int percentage) {
            // The header and two forms are 3 of 6 steps, which is 50 percent. Both forms are then
            // loaded and the items are still to come.
            if (percentage >= 50)
                data.getUpdateThread().requestStop();
        };
        EXPECT_EQ(openAndLoad(data), 15);
        EXPECT_FALSE(heldWhenResultArrived);
        EXPECT_EQ(formNames(data).size(), 2u);
        // No exact number can be expected, because the worker may go on loading while the message
        // travels to this thread and the request travels back.
        EXPECT_LT(itemsOf(data).size(), 3u);
        // The hook refers to the Data of this round, so it is dropped before that object goes out
        // of scope.
        onProgress = nullptr;
    }
}

// Writing beyond a small size fails as on a full disk, for as long as the object lives.
class FileSizeLimit {
public:
    // The limit holds for the whole process and not for one file, so objects of this class should
    // live just as long as the write that is meant to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Previous);
        // By default this signal ends the process. Once it is ignored, a write beyond the limit
        // returns an error that the code under test can handle.
        m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Previous;
        // Lowers the soft limit alone. A process without privileges may raise that again up to the
        // hard limit, but it could not undo a lowered hard limit.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler does, so no write can meet the small limit while
        // the signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &m_Previous);
        std::signal(SIGXFSZ, m_PreviousHandler);
    }

private:
    rlimit m_Previous{};
    void (*m_PreviousHandler)(int) = nullptr;
};

TEST_F(OlderFormatReaderTest, AConversionThatFailsHalfwayLeavesTheOriginalAndTheNextOneSucceeds)
{
    std::vector<Record> items;
    std::wstring text;
    // 200 times 5 characters make 1000 for each item. With 300 items that is more than 300,000
    // characters, far above the 65,536 bytes allowed below, so writing breaks off partway.
    for (int i = 0; i < 200; ++i)
        text += L"word ";
    for (int i = 0; i < 300; ++i)
        items.push_back({1 + i % 2, std::to_wstring(i) + L" " + text});
    sampleFile("0201", items).write(path);
    const std::string original = bytesOf(path);
    Data data(true);
    ASSERT_EQ(openAndLoad(data), 0);

    {
        const FileSizeLimit full(64 * 1024);
        EXPECT_EQ(runOnWorker(data, true), 24); // the database file could not be written in full
    }
    EXPECT_EQ(bytesOf(path), original);
    // One entry means that the original is alone in the folder and the failed attempt left no
    // partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    // The data still counts as changed, as nothing of it has reached the disk, and the same object
    // can be saved again.
    EXPECT_TRUE(data.isModified());

    EXPECT_EQ(runOnWorker(data, true), 0);
    Data reopened(true);
    ASSERT_EQ(openAndLoad(reopened), 0);
    EXPECT_TRUE(reopened.isOpen()); // a database file now, with a connection
    EXPECT_EQ(formNames(reopened), (std::vector<std::wstring>{L"Contact", L"Note"}));
    EXPECT_TRUE(itemsOf(reopened) == items);
    EXPECT_EQ(reopened.getProperties()->database_guid, L"{G}");
}

// A database whose conversions cannot put the new file in the original's place, as often as asked.
class DataWithFailingRename : public Data {
public:
    DataWithFailingRename() : Data(true) {}

    int failures = 1;

protected:
    // Replaces just the step that puts the new file in place, so the writing before it runs as
    // usual. With failures at 1 the first call is refused and the second goes on to the base
    // class.
    std::error_code replaceFile(const std::wstring& replacement, const std::wstring& target) override
    {
        if (failures-- > 0)
            return std::make_error_code(std::errc::permission_denied);
        return Data::replaceFile(replacement, target);
    }
};

TEST_F(OlderFormatReaderTest, AConversionWhoseRenameFailsKeepsEveryChangeForTheNextSave)
{
    sampleFile("0201").write(path);
    const std::string original = bytesOf(path);
    DataWithFailingRename data;
    ASSERT_EQ(openAndLoad(data), 0);

    // A replacement that fails has the code 18, distinct from the 24 of a file that could not be
    // written in full.
    EXPECT_EQ(runOnWorker(data, true), 18);
    EXPECT_EQ(bytesOf(path), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_TRUE(data.isOpen());
    EXPECT_TRUE(data.isModified());
    // The file on disk is still the old one, so the header must not already claim 4.0. It changes
    // once the second save has succeeded.
    EXPECT_EQ(data.getSerializator().getFileHeader().getFileVersionText(), L"2.1");

    EXPECT_EQ(runOnWorker(data, true), 0);
    EXPECT_FALSE(data.isModified());
    EXPECT_EQ(data.getSerializator().getFileHeader().getFileVersionText(), L"4.0");
    Data reopened(true);
    ASSERT_EQ(openAndLoad(reopened), 0);
    EXPECT_TRUE(reopened.isOpen());
    EXPECT_EQ(formNames(reopened), (std::vector<std::wstring>{L"Contact", L"Note"}));
    EXPECT_TRUE(itemsOf(reopened) == kItems);
}

TEST_F(OlderFormatReaderTest, TheBackupOfAConvertedFileHoldsTheOriginal)
{
    // Set before the save, during which the copy is made.
    services.settings.make_backup_copies_of_db = true;
    sampleFile("0201").write(path);
    const std::string original = bytesOf(path);
    Data data(true);
    ASSERT_EQ(openAndLoad(data), 0);
    ASSERT_EQ(runOnWorker(data, true), 0);

    std::vector<std::filesystem::path> backups;
    // Searches by extension, so the test does not depend on how the backup is named.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".bak")
            backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps the binary content of both files out of a failure
    // message.
    EXPECT_TRUE(fwktest::contentOf(backups.front()) == original);
    // Shows that a conversion really took place; otherwise a copy of the unchanged file would
    // satisfy the check above.
    EXPECT_TRUE(bytesOf(path) != original);
}

} // namespace
} // namespace dataengine::test
