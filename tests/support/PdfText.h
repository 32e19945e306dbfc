#pragma once
// The text of a PDF as pdftotext reads it (every page ended by a form feed), with the typesetter's
// ligatures ("ﬁ") written out; empty when it cannot be read.
#include <QProcess>
#include <QString>

#include <string>

namespace fwktest {

inline QString pdfText(const std::string& path)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {QString::fromStdString(path), "-"});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

} // namespace fwktest
