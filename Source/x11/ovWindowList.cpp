/*
 * Asks the X server for the window manager's list of windows and turns each one that is shown into
 * a rectangle in root coordinates. visibleWindows() opens a connection for the call, resolves the
 * atoms, reads the list, then filters and measures window by window, waiting for each reply.
 * Failures shorten the result instead of being reported: without a connection or a list it is
 * empty.
 */
#include "x11/ovWindowList.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

#if defined(ORVI_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace ovWindowList {
#if defined(ORVI_HAVE_XCB)
namespace {
// Looks the name up without creating it, so a name that no client has interned gives
// XCB_ATOM_NONE, as does a failed request.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return result;
}

// A window counts as hidden only when its state list names the hidden atom; missing atoms or a
// failed reply leave it visible.
bool isHidden(xcb_connection_t* c, xcb_window_t window, xcb_atom_t stateAtom, xcb_atom_t hiddenAtom)
{
    if (stateAtom == XCB_ATOM_NONE || hiddenAtom == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, stateAtom, XCB_ATOM_ATOM, 0, 64), nullptr);
    bool hidden = false;
    if (reply)
    {
        // The length is in bytes: 12 bytes hold three 4-byte atoms. A window without the property
        // gives 0, and the loop is skipped.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < count; ++i)
            hidden = hidden || states[i] == hiddenAtom;
    }
    std::free(reply);
    return hidden;
}
} // namespace
#endif

QList<QRect> visibleWindows()
{
    QList<QRect> windows;
#if defined(ORVI_HAVE_XCB)
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !std::getenv("DISPLAY"))
        return windows;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c))
    {
        if (c)
            xcb_disconnect(c);
        return windows;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t stacking = atom(c, "_NET_CLIENT_LIST_STACKING");
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN");
    // The limit is counted in 32-bit units, so up to 4096 window ids are read.
    xcb_get_property_reply_t* list =
        stacking == XCB_ATOM_NONE
            ? nullptr
            : xcb_get_property_reply(c, xcb_get_property(c, 0, root, stacking, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (list)
    {
        const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_window_t));
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
        // The stacking list runs bottom to top; the capture wants the topmost window first.
        for (int i = count - 1; i >= 0; --i)
        {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, ids[i]), nullptr);
            // Viewable means that the window and all its ancestors are mapped. A window closed
            // since the list was read gives no attributes and is skipped.
            const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!mapped || isHidden(c, ids[i], state, hidden))
                continue;
            xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, ids[i]), nullptr);
            // The geometry's own position is relative to the parent, often the window manager's
            // frame, so the window's corner (0, 0) is translated to the root instead. A window at
            // (4, 28) in a borderless frame at (100, 50) gives (104, 78).
            xcb_translate_coordinates_reply_t* origin =
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, ids[i], root, 0, 0), nullptr);
            // Either reply is null when the window closes between the requests.
            if (geometry && origin && geometry->width > 0 && geometry->height > 0)
                windows.append(QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height));
            std::free(geometry);
            std::free(origin);
        }
    }
    std::free(list);
    xcb_disconnect(c);
#endif
    return windows;
}
} // namespace ovWindowList
