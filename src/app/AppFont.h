// The face of the program's controls: a narrow sans serif at 8 points, so that every caption and
// three digits fit the stored control sizes. Point sizes follow the logical DPI as twips do.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace tintwave {

// Liberation Sans, else Arial, else the base font's family. When one of the first two is installed
// the font names that family alone, which Qt matches as it would the list; a font that names
// several families has Qt work out the fallbacks for missing characters as the font is first
// used, and the captions and digits of the controls need none.
inline QFont controlFont(QFont base, int pointSize = 8)
{
    const QStringList preferred = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    const QStringList installed = QFontDatabase::families();
    QStringList families = preferred;
    families << base.family();
    for (const QString &family : preferred) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            families = QStringList {family};
            break;
        }
    }
    base.setFamilies(families);
    base.setPointSize(pointSize);
    return base;
}

} // namespace tintwave
