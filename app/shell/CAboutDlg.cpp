#include "shell/CAboutDlg.h"

#include "common/ZRFileVersion.h"
#include "zrgui/ZRHyperLink.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kProductName = QStringLiteral("Fernwick");
const QString kNotice = QStringLiteral("Copyright \u00a9 Varnel Software. All rights reserved.");
const QString kSiteAddress = QStringLiteral("https://www.varnel.com");
const QString kCredits = QStringLiteral(
    "Some of the icons of this program come from free icon sets; we thank their authors for them.");

constexpr int kPictureWidth = 360;
constexpr int kPictureHeight = 120;
constexpr int kMargin = 10;

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About %1").arg(kProductName));
    // Left half: the picture's area, then the texts and buttons; right half: the credits.
    const int half = kPictureWidth + 2 * kMargin;
    int y = kPictureHeight + kMargin;
    auto place = [&](QWidget* widget, int height) {
        widget->setGeometry(kMargin, y, kPictureWidth, height);
        y += height + 4;
    };
    m_pVersionLabel = new QLabel(this);
    place(m_pVersionLabel, 20);
    m_pNoticeLabel = new QLabel(kNotice, this);
    place(m_pNoticeLabel, 20);
    m_pSiteLink = new zrgui::ZRHyperLink(kSiteAddress, this);
    place(m_pSiteLink, 20);
    m_pBuildLabel = new QLabel(QStringLiteral("Build date/time:"), this);
    place(m_pBuildLabel, 20);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(half - 2 * (90 + kMargin), y + 6, 90, 26);
    ok->setDefault(true);
    m_pMoreButton = new QPushButton(QStringLiteral("More..."), this);
    m_pMoreButton->setGeometry(half - (90 + kMargin), y + 6, 90, 26);
    auto* creditsLabel = new QLabel(QStringLiteral("Credits:"), this);
    creditsLabel->setGeometry(half + kMargin, kMargin, kPictureWidth, 20);
    m_pCreditsEdit = new QPlainTextEdit(this);
    m_pCreditsEdit->setReadOnly(true);
    m_pCreditsEdit->setGeometry(half + kMargin, kMargin + 24, kPictureWidth, y + 32 - 24 - kMargin);
    m_pCreditsEdit->hide();
    setFixedSize(2 * half, y + 32 + kMargin);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pMoreButton, &QPushButton::clicked, this, &CAboutDlg::onMore);
}

CAboutDlg::~CAboutDlg() = default;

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
    if (!m_bInitialised) {
        m_bInitialised = true;
        initDialog();
    }
}

bool CAboutDlg::initDialog()
{
    const zrcommon::ZRFileVersion version(L"");
    m_pVersionLabel->setText(QStringLiteral("%1 Version %2.%3.%4")
                                 .arg(kProductName)
                                 .arg(version.productMajor)
                                 .arg(version.productMinor)
                                 .arg(version.productRevision));
    m_pBuildLabel->setText(QStringLiteral("Build date/time: %1").arg(buildTimeText()));
    if (!m_Picture.Load(154))
        return false;
    m_pSiteLink->SetURL(kSiteAddress);
    m_pSiteLink->SetColours(Qt::blue, Qt::blue, Qt::red);
    const int width = this->width();
    setFixedSize(width - width / 2, height());
    m_pCreditsEdit->setPlainText(kCredits);
    return true;
}

void CAboutDlg::onMore()
{
    if (!m_bExpanded) {
        m_CollapsedRect = geometry();
        const QSize expanded(2 * m_CollapsedRect.width(), m_CollapsedRect.height());
        setFixedSize(expanded);
        setGeometry(QRect(m_CollapsedRect.topLeft(), expanded));
        m_pMoreButton->setText(QStringLiteral("Less..."));
        m_pCreditsEdit->show();
        m_bExpanded = true;
    } else {
        setFixedSize(m_CollapsedRect.size());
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
    painter.fillRect(rect(), face);
    const QSize picture(kPictureWidth + 2 * kMargin, kPictureHeight);
    const int whiteRight = m_bExpanded ? m_CollapsedRect.width() : width();
    painter.fillRect(QRect(0, 0, whiteRight, picture.height()), Qt::white);
    if (m_Picture.isImageLoaded())
        m_Picture.Show(&painter, QRect(QPoint(0, 0), picture));
}
