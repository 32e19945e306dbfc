// The page set-up through its controls: a PDF file with its paper, orientation and margins reaches the printer
// only on OK, and the margins are shown in the unit they are given in.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "shell/PageSetupDialog.h"
#include "tests/support/ControlsFit.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The fixture keeps one high-resolution printer per test in PDF format, so the dialog has a file
// to ask for and no real device is involved. Tests compare this printer before and after the
// dialog closes to see what was handed over.
class PageSetupDialogTest : public fwktest::GuiTest {
protected:
    PageSetupDialogTest() { printer.setOutputFormat(QPrinter::PdfFormat); }

    void show(PageSetupDialog& dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Ctrl+A selects the old content so that the typed keys replace it. With an empty text no key
    // follows, so the old content stays selected and the caller has to delete it.
    static void retype(QWidget* field, const QString& text)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    static QPushButton* ok(PageSetupDialog& dialog)
    {
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
    // The title belongs to the group box that directly holds the margin fields. The unchecked cast
    // relies on that parentage; a container put between them would make it invalid.
    static QString marginsTitle(PageSetupDialog& dialog)
    {
        return static_cast<QGroupBox*>(dialog.marginBox(0)->parentWidget())->title();
    }

    fwktest::TemporaryFolder folder;
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PageSetupDialogTest, AFileWithItsPaperAndMarginsReachesThePrinterOnOk)
{
    PageSetupDialog dialog(printer, QPageLayout::Millimeter, QMarginsF(20, 10, 10, 10));
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page Setup"));
    EXPECT_TRUE(fwktest::titleFits(dialog));
    const QStringList clipped = fwktest::clippedControls(dialog);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("; ").toStdString();
    fwktest::grabWidget(dialog, QStringLiteral("page-setup"));
    EXPECT_EQ(dialog.printerList()->currentText(), PageSetupDialog::pdfFileEntry());
    EXPECT_EQ(marginsTitle(dialog), QStringLiteral("Margins (millimeters)"));
    // QMarginsF takes left, top, right, bottom, so the distinct 20 shows that box 0 is the left
    // margin.
    EXPECT_EQ(dialog.marginBox(0)->value(), 20);
    EXPECT_EQ(dialog.marginBox(3)->value(), 10);

    // Without a file name there is nothing to print into.
    retype(dialog.fileEdit(), QString());
    // The text was just selected by the empty retype, so one Delete clears the whole field.
    QTest::keyClick(dialog.fileEdit(), Qt::Key_Delete);
    EXPECT_FALSE(ok(dialog)->isEnabled());
    const QString file = QString::fromStdWString(folder.wide("out.pdf"));
    QTest::keyClicks(dialog.fileEdit(), file);
    EXPECT_TRUE(ok(dialog)->isEnabled());

    QTest::keyClicks(dialog.sizeList(), QStringLiteral("A5"));
    EXPECT_EQ(dialog.sizeList()->currentText(), QStringLiteral("A5"));
    QTest::mouseClick(dialog.landscapeButton(), Qt::LeftButton);
    retype(dialog.marginBox(0), QStringLiteral("25"));
    EXPECT_EQ(printer.outputFileName(), QString()) << "nothing is written before OK";

    QTest::mouseClick(ok(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), file);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The margins are read back from the dialog: 25 typed on the left, the other three still as
    // passed in.
    EXPECT_EQ(dialog.margins(), QMarginsF(25, 10, 10, 10));
}

TEST_F(PageSetupDialogTest, InchesAreShownInThousandths)
{
    PageSetupDialog dialog(printer, QPageLayout::Inch, QMarginsF(0.788, 0.394, 0.394, 0.394));
    show(dialog);
    EXPECT_EQ(marginsTitle(dialog), QStringLiteral("Margins (inches)"));
    // Two decimals would round 0.788 to 0.79, which is why inches need a third.
    EXPECT_EQ(dialog.marginBox(0)->decimals(), 3);
    EXPECT_DOUBLE_EQ(dialog.marginBox(0)->value(), 0.788);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Portrait is the printer's starting orientation, and a cancelled dialog must leave it alone.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

} // namespace
