#include "shell/PasswordDlg.h"

#include "common/UTF8Conversion.h"
#include "common/ZRByteBuffer.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Overwrites the characters in place: the edit's own text shares this buffer. A text set from a literal
// lives in read-only memory: it was never typed, and there is nothing to wipe.
void wipeText(QString text)
{
    if (!text.data_ptr().isMutable())
        return;
    zrcommon::secureZero(const_cast<QChar*>(text.constData()), static_cast<size_t>(text.size()) * sizeof(QChar));
}

} // namespace

PasswordDlg::PasswordDlg(const zrcrypt::ZRSHA256& hash, const QString& databaseName, QWidget* parent)
    : QDialog(parent), m_Hash(hash)
{
    setWindowTitle(QStringLiteral("Password"));
    auto* group = new QGroupBox(QStringLiteral("This database is password protected"), this);
    m_pNameLabel = new QLabel(databaseName, group);
    // The file's name is shown as it stands on disk, never read as HTML.
    m_pNameLabel->setTextFormat(Qt::PlainText);
    m_pPasswordEdit = new QLineEdit(group);
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);
    m_pPasswordEdit->setMinimumWidth(200);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Database:"), group), 0, 0);
    grid->addWidget(m_pNameLabel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Enter password:"), group), 1, 0);
    grid->addWidget(m_pPasswordEdit, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &PasswordDlg::onOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PasswordDlg::~PasswordDlg()
{
    wipe();
}

void PasswordDlg::onOK()
{
    const QString text = m_pPasswordEdit->text();
    m_Password = text.toStdWString();
    const std::string utf8 = zrcommon::toUTF8(m_Password);
    zrcommon::ZRByteBuffer bytes(reinterpret_cast<const unsigned char*>(utf8.data()),
                                 static_cast<int32_t>(utf8.size()));
    zrcommon::secureZero(const_cast<char*>(utf8.data()), utf8.size());
    if (m_Hash.verify(bytes)) {
        done(QDialog::Accepted);
        return;
    }
    zrcommon::secureZero(m_Password.data(), m_Password.size() * sizeof(wchar_t));
    m_Password.clear();
    QMessageBox::critical(this, windowTitle(), QStringLiteral("The password is incorrect!"));
    m_pPasswordEdit->selectAll();
    m_pPasswordEdit->setFocus();
}

void PasswordDlg::done(int result)
{
    // The edit no longer needs its text; only an accepted password stays, for the caller.
    wipeText(m_pPasswordEdit->text());
    m_pPasswordEdit->clear();
    if (result != QDialog::Accepted) {
        zrcommon::secureZero(m_Password.data(), m_Password.size() * sizeof(wchar_t));
        m_Password.clear();
    }
    QDialog::done(result);
}

void PasswordDlg::wipe()
{
    zrcommon::secureZero(m_Password.data(), m_Password.size() * sizeof(wchar_t));
    m_Password.clear();
}
