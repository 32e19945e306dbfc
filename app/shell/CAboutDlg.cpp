/*
 * Lays out the about box at its full, unfolded width and then shows only the left half of it. The
 * constructor places the widgets by fixed coordinates; the first showEvent runs initDialog, which
 * fills in the texts, loads the picture and halves the width. After that onMore switches between
 * the collapsed rectangle, kept in m_CollapsedRect, and twice its width. paintEvent reads the same
 * rectangle and m_bExpanded to colour what the picture leaves free.
 */
#include "shell/CAboutDlg.h"

#include "common/ZRFileVersion.h"
#include "dataengine/ProductNames.h"
#include "zrgui/ZRHyperLink.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kNotice = QStringLiteral("Copyright \u00a9 Varnel Software. All rights reserved.");
const QString kCredits = QStringLiteral(
    "Some of the icons of this program come from free icon sets; we thank their authors for them.");

constexpr int kColumnWidth = 360;
constexpr int kPictureHeight = 120;
constexpr int kMargin = 10;

QString productName() { return QString::fromStdWString(dataengine::getProductName()); }

QString siteAddress() { return QString::fromStdWString(dataengine::getCompanyWebAddress()); }

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About %1").arg(productName()));
    // Left half: the picture's area, then the texts and buttons; right half: the credits.
    const int half = kColumnWidth + 2 * kMargin;
    // y is the top of the next widget. It starts at 120 + 10 = 130, and each of the four 20-pixel
    // labels moves it on by 24, so the buttons are placed from y = 226.
    int y = kPictureHeight + kMargin;
    auto place = [&](QWidget* widget, int height) {
        widget->setGeometry(kMargin, y, kColumnWidth, height);
        y += height + 4;
    };
    m_pVersionLabel = new QLabel(this);
    place(m_pVersionLabel, 20);
    m_pNoticeLabel = new QLabel(kNotice, this);
    place(m_pNoticeLabel, 20);
    m_pSiteLink = new zrgui::ZRHyperLink(siteAddress(), this);
    place(m_pSiteLink, 20);
    m_pBuildLabel = new QLabel(QStringLiteral("Build date/time:"), this);
    place(m_pBuildLabel, 20);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(half - 2 * (90 + kMargin), y + 6, 90, 26);
    ok->setDefault(true);
    m_pMoreButton = new QPushButton(QStringLiteral("More..."), this);
    m_pMoreButton->setGeometry(half - (90 + kMargin), y + 6, 90, 26);
    auto* creditsLabel = new QLabel(QStringLiteral("Credits:"), this);
    creditsLabel->setGeometry(half + kMargin, kMargin, kColumnWidth, 20);
    m_pCreditsEdit = new QPlainTextEdit(this);
    m_pCreditsEdit->setReadOnly(true);
    // The height makes the text end level with the buttons: with y = 226 it runs from 34 for 224
    // pixels to 258, which is also y + 6 + 26.
    m_pCreditsEdit->setGeometry(half + kMargin, kMargin + 24, kColumnWidth, y + 32 - 24 - kMargin);
    m_pCreditsEdit->hide();
    setFixedSize(2 * half, y + 32 + kMargin);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pMoreButton, &QPushButton::clicked, this, &CAboutDlg::onMore);
}

CAboutDlg::~CAboutDlg() = default;

// Cuts the compiler's fixed-width date and time strings into fields by position. A one-digit day
// is padded with a blank, so " 7" is trimmed, read as 7 and written as 07.
QString CAboutDlg::buildTimeText()
{
    // __DATE__ is "Mmm dd yyyy", __TIME__ "hh:mm:ss".
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString date = QStringLiteral(__DATE__);
    int month = 1;
    for (int i = 0; i < 12; ++i)
        if (date.startsWith(QLatin1String(months[i])))
            month = i + 1;
    return QStringLiteral("%1-%2-%3 %4")
        .arg(date.mid(7, 4))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(date.mid(4, 2).trimmed().toInt(), 2, 10, QLatin1Char('0'))
        .arg(QStringLiteral(__TIME__).left(5));
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event comes each time the box is shown, but the width may be halved only once.
    if (!m_bInitialised) {
        m_bInitialised = true;
        initDialog();
    }
}

bool CAboutDlg::initDialog()
{
    const zrcommon::ZRFileVersion version(L"");
    m_pVersionLabel->setText(QStringLiteral("%1 Version %2.%3.%4")
                                 .arg(productName())
                                 .arg(version.productMajor)
                                 .arg(version.productMinor)
                                 .arg(version.productRevision));
    m_pBuildLabel->setText(QStringLiteral("Build date/time: %1").arg(buildTimeText()));
    if (!m_Picture.Load(154))
        return false;
    m_pSiteLink->SetURL(siteAddress());
    m_pSiteLink->SetColours(Qt::blue, Qt::blue, Qt::red);
    const int width = this->width();
    // The constructor made the box 2 * 380 = 760 wide, so 380 remain and the credits lie beyond
    // the right edge until onMore doubles the width again.
    setFixedSize(width - width / 2, height());
    m_pCreditsEdit->setPlainText(kCredits);
    return true;
}

void CAboutDlg::onMore()
{
    if (!m_bExpanded) {
        m_CollapsedRect = geometry();
        const QSize expanded(2 * m_CollapsedRect.width(), m_CollapsedRect.height());
        // The fixed size must change before the geometry: the old minimum and maximum would
        // otherwise clamp the new rectangle.
        setFixedSize(expanded);
        setGeometry(QRect(m_CollapsedRect.topLeft(), expanded));
        m_pMoreButton->setText(QStringLiteral("Less..."));
        m_pCreditsEdit->show();
        m_bExpanded = true;
    } else {
        setFixedSize(m_CollapsedRect.size());
        // The stored rectangle includes the position, so folding puts the box back where it stood
        // when it was unfolded.
        setGeometry(m_CollapsedRect);
        m_pMoreButton->setText(QStringLiteral("More..."));
        m_pCreditsEdit->hide();
        m_bExpanded = false;
    }
    update();
}

void CAboutDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    const QRect picture(0, 0, m_Picture.getWidth(), m_Picture.getHeight());
    // QRect::bottom() is top + height - 1, so the + 1 gives the first row below the picture;
    // right() is used in the same way. With an empty picture the sum is 0 and the face colour
    // fills the whole box.
    painter.fillRect(QRect(0, picture.bottom() + 1, width(), height() - picture.height()), face);
    // Expanded, the white band ends where the collapsed box ended: the credits stand on the button face.
    const int whiteRight = m_bExpanded ? m_CollapsedRect.width() : width();
    painter.fillRect(QRect(picture.right() + 1, 0, whiteRight - picture.width(), picture.height()), Qt::white);
    painter.fillRect(QRect(whiteRight, 0, width() - whiteRight, picture.height()), face);
    m_Picture.Show(&painter, picture.topLeft(), QPoint(0, 0), 1, 1);
}
