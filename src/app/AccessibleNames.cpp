#include "AccessibleNames.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "BlendSettings.h"
#include "ChannelEdit.h"
#include "ColourWell.h"
#include "MainWindowLayout.h"
#include "MenuItemAccessible.h"
#include "RetainedSurface.h"
#include "ShapeWidget.h"
#include "WellGrid.h"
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

void setUpAccessibility(const MainWindowControls &controls)
{
    MenuItemAccessible::install();
    controls.surface->setAccessibleName(QStringLiteral("Blend designer"));
    for (int box = 0; box < 2; ++box)
        for (int c = 0; c < 3; ++c) {
            const QString channelName = QStringLiteral("%1 %2").arg(
                QString::fromLatin1(BoxNames[box]), QString::fromLatin1(ChannelNames[c]));
            // The edit and the scroll bar of one channel share a name, such as "Top red".
            controls.boxes[box].channels[c].text->setAccessibleName(channelName);
            controls.boxes[box].channels[c].bar->setAccessibleName(channelName);
        }
    controls.wellGrid->setAccessibleName(QStringLiteral("Colour wells"));
    for (int k = 0; k < WellCount; ++k) {
        const auto &a = Wells[k].applied;
        controls.wells[k]->setAccessibleName(QStringLiteral("Well %1: red %2, green %3, blue %4")
                                                 .arg(k + 1)
                                                 .arg(a[0])
                                                 .arg(a[1])
                                                 .arg(a[2]));
    }
    // A screen reader hears "Top" and "Bot"; the description says what they stand for.
    controls.topButton->setAccessibleDescription(
        QStringLiteral("Selects the top colour box for the wells"));
    controls.bottomButton->setAccessibleDescription(
        QStringLiteral("Selects the bottom colour box for the wells"));
    // Its letters stand one above the other; a screen reader reads the word.
    controls.presetLabel->setAccessibleName(QStringLiteral("Preset"));
    controls.codeFrame->setAccessibleName(QStringLiteral("Frame of the last code copied"));
}

void AccessibleNames::update(const MainWindowControls &controls, int selectedBox, int orientation,
                             int effect)
{
    std::array<int, 9> shown {};
    for (int i = 0; i < 6; ++i)
        shown[i] = controls.boxes[i / 3].channels[i % 3].bar->value();
    shown[6] = orientation;
    shown[7] = effect;
    shown[8] = selectedBox;
    if (m_set && shown == m_named)
        return;
    const bool first = !m_set;
    const std::array<int, 9> before = m_named;
    const auto changed = [&](int i) {
        return first || shown[i] != before[i];
    };
    m_named = shown;
    m_set = true;

    for (int box = 0; box < 2; ++box) {
        const QString boxName = QString::fromLatin1(BoxNames[box]);
        for (int c = 0; c < 3; ++c) {
            if (!changed(box * 3 + c))
                continue;
            setName(controls.boxes[box].channels[c].swatch,
                    QStringLiteral("%1 %2 swatch: %3")
                        .arg(boxName, QString::fromLatin1(ChannelNames[c]))
                        .arg(shown[box * 3 + c]));
        }
        if (changed(box * 3) || changed(box * 3 + 1) || changed(box * 3 + 2) || changed(8))
            setName(controls.boxes[box].mix,
                    QStringLiteral("%1 colour: red %2, green %3, blue %4%5")
                        .arg(boxName)
                        .arg(shown[box * 3])
                        .arg(shown[box * 3 + 1])
                        .arg(shown[box * 3 + 2])
                        .arg(selectedBox == box ? QStringLiteral(", selected") : QString()));
    }
    bool blendChanged = false;
    for (int i = 0; i < 8; ++i)
        blendChanged = blendChanged || changed(i);
    if (blendChanged)
        setName(controls.previewFrame,
                QStringLiteral("Preview: %1 %2 blend from red %3, green %4, blue %5 to red %6, "
                               "green %7, blue %8")
                    .arg(orientation == Horizontal ? QStringLiteral("horizontal")
                                                   : QStringLiteral("vertical"),
                         effect == Mirrored ? QStringLiteral("mirrored") : QStringLiteral("linear"))
                    .arg(shown[0])
                    .arg(shown[1])
                    .arg(shown[2])
                    .arg(shown[3])
                    .arg(shown[4])
                    .arg(shown[5]));
}

} // namespace tintwave
