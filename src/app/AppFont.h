// The faces of the program: the controls' narrow sans serif at 8 points, so that every caption and
// three digits fit the stored control sizes, and the sample window label's MS Sans Serif. Point
// sizes follow the logical DPI as twips do.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace tintwave {

// `base` naming the first of `preferred` that is installed, alone; where none is, all of them
// and then the base font's own family, for Qt to match in that order.
inline QFont withFirstInstalledFamily(QFont base, const QStringList &preferred)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : preferred) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            base.setFamilies(QStringList {family});
            return base;
        }
    }
    base.setFamilies(QStringList(preferred) << base.family());
    return base;
}

// Liberation Sans, else Arial, else the base font's family. When one of the first two is installed
// the font names that family alone, which Qt matches as it would the list; a font that names
// several families has Qt work out the fallbacks for missing characters as the font is first
// used, and the captions and digits of the controls need none.
inline QFont controlFont(QFont base, int pointSize = 8)
{
    base = withFirstInstalledFamily(base,
                                    {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    base.setPointSize(pointSize);
    return base;
}

// MS Sans Serif at a point size, bold or not, as the sample window's label has it. Windows has the
// face itself: a bitmap face drawn at 8, 10, 12, 14, 18 and 24 points at 96 dpi, with Microsoft
// Sans Serif, its outline twin, standing in where it is missing. Elsewhere the stand-in is the
// first installed of Liberation Sans, Arial and Nimbus Sans: the widths of Helvetica, whose design
// MS Sans Serif follows (at 12 points bold "Resize" and "This Form" take 51 and 77 pixels in each,
// and break into the same two lines in the label). The font names the one installed family.
inline QFont msSansSerifFont(QFont base, int pointSize, bool bold)
{
    base = withFirstInstalledFamily(base,
                                    {QStringLiteral("MS Sans Serif"),
                                     QStringLiteral("Microsoft Sans Serif"),
                                     QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                     QStringLiteral("Nimbus Sans")});
    base.setPointSize(pointSize);
    base.setBold(bold);
    return base;
}

} // namespace tintwave
