// Files dragged out of the form window: a private copy of each attachment, written inside the program's
// private folder whatever the field is called, never through a link, and gone when the next drag starts.
#include "tests/dataview/FormTestSupport.h"

#include "common/ZRAppUtils.h"
#include "dataengine/File2.h"
#include "dataview/FileFieldCtrl.h"
#include "tests/support/TemporaryFolder.h"

#include <QTest>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace formtest {
namespace {

using dataview::FileFieldCtrl;

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class FileDragOutTest : public FormTest {
protected:
    FileDragOutTest()
    {
        form = makeContactForm();
        data.saveEntityDef(form);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&dialog);
        host.resize(520, 360);
        host.show();
        dialog.setMode(false, &data);
    }

    // A shown item with one file field of that name holding the bytes, its file loaded.
    FileFieldCtrl* showFile(const std::wstring& name, const std::string& bytes)
    {
        File2 file(File2::FLAG_CONTENT);
        EXPECT_EQ(file.loadFromFile(folder.writeFile("source.bin", bytes)), 0);
        UserEntity item = newItem(data, form);
        Field field = item.addField(name, TYPE_FILE, REP_FILE, 0, RECT{20, 220, 148, 321}, true);
        field.value = std::to_wstring(data.storeFile(file));
        item.userfields[field.orderid] = field;
        dialog.clearForm();
        dialog.loadForm(item);
        dialog.layoutFields();
        dialog.decryptFiles();
        FileFieldCtrl* control = nullptr;
        for (FieldCtrl* c : dialog.getFieldControls())
            if (auto* f = dynamic_cast<FileFieldCtrl*>(c))
                control = f;
        EXPECT_TRUE(QTest::qWaitFor([&] { return control->getFile()->getData() != nullptr; }, 10000));
        return control;
    }

    Entity form;
    fwktest::TemporaryFolder folder;
    QWidget host;
    DataDialog dialog;
};

TEST_F(FileDragOutTest, ACopyStaysInThePrivateFolderWhateverTheFieldIsCalled)
{
    const std::filesystem::path privateFolder(zrcommon::ZRAppUtils::getTempDirectory());
    ASSERT_FALSE(privateFolder.empty());
    struct Case {
        std::wstring name;
        std::wstring written;
    };
    for (const Case& c : {Case{L"report.txt", L"report.txt"}, Case{L"../x", L"x"}, Case{L"/etc/x", L"x"},
                          Case{L"a/b", L"b"}}) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        FileFieldCtrl* control = showFile(c.name, "payload");
        const std::filesystem::path copy(control->saveToTempFolder());
        EXPECT_EQ(copy.parent_path(), privateFolder);
        EXPECT_EQ(copy.filename().wstring(), c.written);
        EXPECT_EQ(readAll(copy), "payload");
        std::filesystem::remove(copy);
    }
}

TEST_F(FileDragOutTest, TheNextDragReplacesTheLastCopyAndALinkInTheWayIsNotFollowed)
{
    FileFieldCtrl* control = showFile(L"offer.txt", "the offer");
    const std::filesystem::path first(control->saveToTempFolder());
    ASSERT_TRUE(std::filesystem::exists(first));
    // The last drag's copy went first, so the new one has the plain name again and no "(1)" is left behind.
    const std::filesystem::path second(control->saveToTempFolder());
    EXPECT_EQ(second, first);
    EXPECT_FALSE(std::filesystem::exists(second.parent_path() / "offer(1).txt"));
    EXPECT_EQ(readAll(second), "the offer");

    std::filesystem::remove(second);

    // A link planted under the name: the copy goes beside it, the link's target stays as it was.
    control = showFile(L"planted.txt", "the offer");
    const std::filesystem::path planted = second.parent_path() / "planted.txt";
    const std::wstring outside = folder.writeFile("outside.txt", "untouched");
    std::filesystem::create_symlink(outside, planted);
    const std::filesystem::path copy(control->saveToTempFolder());
    EXPECT_EQ(copy.filename(), "planted(1).txt");
    EXPECT_EQ(readAll(copy), "the offer");
    EXPECT_EQ(readAll(outside), "untouched");
    std::filesystem::remove(planted);
    std::filesystem::remove(copy);
}

TEST_F(FileDragOutTest, AFileNotLoadedGivesNoCopy)
{
    UserEntity item = newItem(data, form);
    Field field = item.addField(L"none", TYPE_FILE, REP_FILE, 0, RECT{20, 220, 148, 321}, true);
    item.userfields[field.orderid] = field;
    dialog.loadForm(item);
    for (FieldCtrl* c : dialog.getFieldControls()) {
        if (auto* f = dynamic_cast<FileFieldCtrl*>(c)) {
            EXPECT_EQ(f->saveToTempFolder(), L"");
        }
    }
}

} // namespace
} // namespace formtest
