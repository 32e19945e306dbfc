// Files dragged out of the form window: a private copy of each attachment, written inside the program's
// private folder whatever the field is called, never through a link, and gone once the drag has ended.
#include "tests/dataview/FormTestSupport.h"

#include "common/ZRAppUtils.h"
#include "dataengine/File2.h"
#include "dataview/DDFile.h"
#include "dataview/FileFieldCtrl.h"
#include "platform/FilePath.h"
#include "tests/support/DragStartWatch.h"
#include "tests/support/FileContent.h"
#include "tests/support/TemporaryFolder.h"

#include <QDrag>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

namespace formtest {
namespace {

using dataview::FileFieldCtrl;

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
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

    struct Attachment {
        std::wstring name;
        std::string bytes;
    };

    // A shown item with a file field for each attachment, side by side, their files loaded.
    std::vector<FileFieldCtrl*> showFiles(const std::vector<Attachment>& attachments)
    {
        UserEntity item = newItem(data, form);
        int left = 20;
        for (const Attachment& attachment : attachments) {
            File2 file(File2::FLAG_CONTENT);
            EXPECT_EQ(file.loadFromFile(folder.writeFile("source.bin", attachment.bytes)), 0);
            Field field = item.addField(attachment.name, TYPE_FILE, REP_FILE, 0, RECT{left, 220, left + 128, 321}, true);
            field.value = std::to_wstring(data.storeFile(file));
            item.userfields[field.orderid()] = field;
            left += 150;
        }
        dialog.clearForm();
        dialog.loadForm(item);
        dialog.layoutFields();
        dialog.decryptFiles();
        std::vector<FileFieldCtrl*> controls;
        for (FieldCtrl* c : dialog.getFieldControls())
            if (auto* f = dynamic_cast<FileFieldCtrl*>(c))
                controls.push_back(f);
        for (FileFieldCtrl* control : controls)
            EXPECT_TRUE(QTest::qWaitFor([&] { return control->getFile()->getData() != nullptr; }, 10000));
        return controls;
    }

    // A shown item with one file field of that name holding the bytes, its file loaded.
    FileFieldCtrl* showFile(const std::wstring& name, const std::string& bytes)
    {
        return showFiles({{name, bytes}}).front();
    }

    Entity form;
    fwktest::TemporaryFolder folder;
    QWidget host;
    DataDialog dialog;
};

TEST_F(FileDragOutTest, ACopyStaysInThePrivateFolderWhateverTheFieldIsCalled)
{
    const std::filesystem::path privateFolder = zrplatform::toFilePath(zrcommon::ZRAppUtils::getTempDirectory());
    ASSERT_FALSE(privateFolder.empty());
    struct Case {
        std::wstring name;
        std::wstring written;
    };
    for (const Case& c : {Case{L"report.txt", L"report.txt"}, Case{L"../x", L"x"}, Case{L"/etc/x", L"x"},
                          Case{L"a/b", L"b"}}) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        FileFieldCtrl* control = showFile(c.name, "payload");
        const std::filesystem::path copy = zrplatform::toFilePath(control->saveToTempFolder());
        EXPECT_EQ(copy.parent_path(), privateFolder);
        EXPECT_EQ(zrplatform::fromFilePath(copy.filename()), c.written);
        EXPECT_EQ(fwktest::contentOf(copy), "payload");
        std::filesystem::remove(copy);
    }
}

TEST_F(FileDragOutTest, TheNextDragReplacesTheLastCopyAndALinkInTheWayIsNotFollowed)
{
    FileFieldCtrl* control = showFile(L"offer.txt", "the offer");
    const std::filesystem::path first = zrplatform::toFilePath(control->saveToTempFolder());
    ASSERT_TRUE(std::filesystem::exists(first));
    // The last drag's copy went first, so the new one has the plain name again and no "(1)" is left behind.
    const std::filesystem::path second = zrplatform::toFilePath(control->saveToTempFolder());
    EXPECT_EQ(second, first);
    EXPECT_FALSE(std::filesystem::exists(second.parent_path() / "offer(1).txt"));
    EXPECT_EQ(fwktest::contentOf(second), "the offer");

    std::filesystem::remove(second);

    // A link planted under the name: the copy goes beside it, the link's target stays as it was.
    control = showFile(L"planted.txt", "the offer");
    const std::filesystem::path planted = second.parent_path() / "planted.txt";
    const std::wstring outside = folder.writeFile("outside.txt", "untouched");
    std::filesystem::create_symlink(zrplatform::toFilePath(outside), planted);
    const std::filesystem::path copy = zrplatform::toFilePath(control->saveToTempFolder());
    EXPECT_EQ(copy.filename(), "planted(1).txt");
    EXPECT_EQ(fwktest::contentOf(copy), "the offer");
    EXPECT_EQ(fwktest::contentOf(outside), "untouched");
    std::filesystem::remove(planted);
    std::filesystem::remove(copy);
}

TEST_F(FileDragOutTest, AFileNotLoadedGivesNoCopy)
{
    UserEntity item = newItem(data, form);
    Field field = item.addField(L"none", TYPE_FILE, REP_FILE, 0, RECT{20, 220, 148, 321}, true);
    item.userfields[field.orderid()] = field;
    dialog.loadForm(item);
    for (FieldCtrl* c : dialog.getFieldControls()) {
        if (auto* f = dynamic_cast<FileFieldCtrl*>(c)) {
            EXPECT_EQ(f->saveToTempFolder(), L"");
        }
    }
}

TEST_F(FileDragOutTest, AClickWritesNoCopyAndADragOffersTheCopiesOfTheSelectedFiles)
{
    const std::filesystem::path privateFolder = zrplatform::toFilePath(zrcommon::ZRAppUtils::getTempDirectory());
    const std::vector<FileFieldCtrl*> controls = showFiles({{L"offer.txt", "the offer"}, {L"terms.txt", "the terms"}});
    QWidget* offer = controls[0]->getIconWindow();
    QWidget* terms = controls[1]->getIconWindow();
    const QPoint centre(16, 16);
    const std::vector<std::filesystem::path> before = filesIn(privateFolder);

    // Pressed and released where it was: selected, nothing written.
    QTest::mouseClick(offer, Qt::LeftButton, {}, centre);
    QTest::mouseClick(terms, Qt::LeftButton, Qt::ShiftModifier, centre);
    ASSERT_EQ(dialog.getSelection().size(), 2u);
    // A move shorter than the drag distance is no drag either.
    QTest::mousePress(terms, Qt::LeftButton, {}, centre);
    QTest::mouseMove(terms, centre + QPoint(1, 0));
    QTest::mouseRelease(terms, Qt::LeftButton, {}, centre + QPoint(1, 0));
    EXPECT_EQ(filesIn(privateFolder), before);
    EXPECT_TRUE(dialog.getDragOutFiles().empty());

    // Dragged: both copies written before the drag began, in selection order, the drag carries them, and
    // they are gone once it has ended.
    const fwktest::DragStartWatch watch(*dialog.viewport(), privateFolder);
    QTest::mousePress(terms, Qt::LeftButton, {}, centre);
    QTest::mouseMove(terms, centre + QPoint(QApplication::startDragDistance() + 5, 0));
    const QList<QDrag*> drags = dialog.viewport()->findChildren<QDrag*>();
    ASSERT_EQ(drags.size(), 1);
    const QList<QUrl> urls = drags.front()->mimeData()->urls();
    ASSERT_EQ(urls.size(), 2);
    const std::filesystem::path offerCopy(urls[0].toLocalFile().toStdString());
    const std::filesystem::path termsCopy(urls[1].toLocalFile().toStdString());
    EXPECT_EQ(offerCopy.parent_path(), privateFolder);
    EXPECT_EQ(termsCopy.parent_path(), privateFolder);
    const std::map<std::filesystem::path, std::string>& atStart = watch.filesAtStart();
    EXPECT_EQ(atStart.count(offerCopy) ? atStart.at(offerCopy) : "<none>", "the offer");
    EXPECT_EQ(atStart.count(termsCopy) ? atStart.at(termsCopy) : "<none>", "the terms");
    EXPECT_FALSE(std::filesystem::exists(offerCopy));
    EXPECT_FALSE(std::filesystem::exists(termsCopy));
    QTest::mouseRelease(terms, Qt::LeftButton);
}

} // namespace
} // namespace formtest
