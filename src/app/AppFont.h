// The face of the program's controls: a narrow sans serif at 8 points, so that every caption and
// three digits fit the stored control sizes. Point sizes follow the logical DPI as twips do.
#pragma once

#include <QFont>
#include <QStringList>

namespace tintwave {

inline QFont controlFont(QFont base, int pointSize = 8)
{
    base.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), base.family()});
    base.setPointSize(pointSize);
    return base;
}

} // namespace tintwave
