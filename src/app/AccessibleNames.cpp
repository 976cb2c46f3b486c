#include "AccessibleNames.h"

#include <QScrollBar>

#include "BlendSettings.h"
#include "ChannelEdit.h"
#include "MainWindowLayout.h"
#include "ShapeWidget.h"
#include "WellLabel.h"
#include "WellTable.h"

namespace tintwave {

namespace {

const char *const BoxNames[2] = {"Top", "Bottom"};
const char *const ChannelNames[3] = {"red", "green", "blue"};

void setName(QWidget *widget, const QString &text)
{
    if (widget->accessibleName() != text)
        widget->setAccessibleName(text);
}

} // namespace

void nameWells(const MainWindowControls &controls)
{
    for (int k = 0; k < WellCount; ++k) {
        const auto &a = Wells[k].applied;
        controls.wells[k]->setAccessibleName(QStringLiteral("Well %1: red %2, green %3, blue %4")
                                                 .arg(k + 1)
                                                 .arg(a[0])
                                                 .arg(a[1])
                                                 .arg(a[2]));
    }
}

void updateAccessibleNames(const MainWindowControls &controls, int selectedBox, int orientation,
                           int effect)
{
    const auto value = [&](int box, int c) {
        return controls.boxes[box].channels[c].bar->value();
    };
    for (int box = 0; box < 2; ++box) {
        const QString boxName = QString::fromLatin1(BoxNames[box]);
        for (int c = 0; c < 3; ++c) {
            const ChannelRow &row = controls.boxes[box].channels[c];
            const QString channel
                = boxName + QLatin1Char(' ') + QString::fromLatin1(ChannelNames[c]);
            setName(row.text, channel);
            setName(row.bar, channel);
            setName(row.swatch, QStringLiteral("%1 swatch: %2").arg(channel).arg(row.bar->value()));
        }
        setName(controls.boxes[box].mix,
                QStringLiteral("%1 colour: red %2, green %3, blue %4%5")
                    .arg(boxName)
                    .arg(value(box, 0))
                    .arg(value(box, 1))
                    .arg(value(box, 2))
                    .arg(selectedBox == box ? QStringLiteral(", selected") : QString()));
    }
    setName(controls.previewFrame,
            QStringLiteral("Preview: %1 %2 blend from red %3, green %4, blue %5 to red %6, "
                           "green %7, blue %8")
                .arg(orientation == Horizontal ? QStringLiteral("horizontal")
                                               : QStringLiteral("vertical"),
                     effect == Mirrored ? QStringLiteral("mirrored") : QStringLiteral("linear"))
                .arg(value(0, 0))
                .arg(value(0, 1))
                .arg(value(0, 2))
                .arg(value(1, 0))
                .arg(value(1, 1))
                .arg(value(1, 2)));
}

} // namespace tintwave
