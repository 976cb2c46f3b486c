// The clipboard manager hand-over of X11 (freedesktop.org's ClipboardManager protocol): the owner
// of the CLIPBOARD selection converts the selection CLIPBOARD_MANAGER to the target SAVE_TARGETS;
// the manager then reads every target of CLIPBOARD from the owner and becomes its owner itself.
#include "Clipboard.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tintwave {

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

void offerClipboardToManager()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return; // not on X11
    // The request names one of the program's windows, to which the manager answers; the answer
    // itself is of no use here (Qt lets it pass), the manager's taking over is.
    xcb_window_t requestor = XCB_WINDOW_NONE;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->handle() && window->isVisible()) {
            requestor = xcb_window_t(window->winId());
            break;
        }
    }
    if (requestor == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t manager = internAtom(connection, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = internAtom(connection, "SAVE_TARGETS");
    const xcb_atom_t property = internAtom(connection, "_TINTWAVE_SAVE_TARGETS");
    if (manager == XCB_ATOM_NONE || saveTargets == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, manager), nullptr);
    const bool managed = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    if (!managed)
        return;
    // No list of targets on the property: the manager saves them all.
    xcb_delete_property(connection, requestor, property);
    xcb_convert_selection(connection, requestor, manager, saveTargets, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace tintwave
