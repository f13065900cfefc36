/*
 * Holds the key grab on an X connection of its own and turns presses into the activated() signal.
 * install() connects, looks up the keycode and takes one grab per lock variant; a socket notifier
 * on the connection then calls readEvents() from the event loop, so the signal needs a running
 * loop. remove() undoes this and does nothing unless install() succeeded. Without XCB in the
 * build, install() returns false.
 */
#include "x11/ovGlobalHotkey.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdlib>

#if defined(ORVI_HAVE_XCB)
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#endif

namespace {
#if defined(ORVI_HAVE_XCB)
const xcb_keysym_t kKeyOne = 0x31; // "1" of the main block; the keypad's 1 is another key
const uint16_t kNumLock = XCB_MOD_MASK_2;
// A passive grab matches the modifier state exactly, so each lock combination needs its own. With
// Control (0x04) added, the masks grabbed are 0x04, 0x06, 0x14 and 0x16.
const uint16_t kVariants[] = {0, XCB_MOD_MASK_LOCK, kNumLock, XCB_MOD_MASK_LOCK | kNumLock};
#endif
} // namespace

struct ovGlobalHotkey::Connection
{
#if defined(ORVI_HAVE_XCB)
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
    xcb_keycode_t keycode = 0;
#endif
};

ovGlobalHotkey::ovGlobalHotkey(QObject* parent) : QObject(parent) {}

ovGlobalHotkey::~ovGlobalHotkey()
{
    remove();
}

bool ovGlobalHotkey::install()
{
    if (m_installed)
        return true;
#if defined(ORVI_HAVE_XCB)
    // Only an X11 session has a root window to grab on.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !std::getenv("DISPLAY"))
        return false;
    auto* c = new Connection;
    c->xcb = xcb_connect(nullptr, nullptr);
    if (!c->xcb || xcb_connection_has_error(c->xcb))
    {
        if (c->xcb)
            xcb_disconnect(c->xcb);
        delete c;
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(c->xcb);
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    c->root = screen.data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c->xcb);
    xcb_keycode_t* codes = symbols ? xcb_key_symbols_get_keycode(symbols, kKeyOne) : nullptr;
    // Valid X keycodes start at 8, so a keycode left at 0 means that the layout has no such key,
    // and no grab is tried.
    if (codes)
        c->keycode = codes[0];
    std::free(codes);
    if (symbols)
        xcb_key_symbols_free(symbols);
    bool grabbed = c->keycode != 0;
    for (uint16_t variant : kVariants)
    {
        if (!grabbed)
            break;
        // The checked form keeps a refusal for xcb_request_check(), which waits for the server's
        // answer; asynchronous modes keep the keyboard from freezing during the grab.
        xcb_void_cookie_t cookie = xcb_grab_key_checked(c->xcb, 1, c->root, XCB_MOD_MASK_CONTROL | variant, c->keycode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(c->xcb, cookie))
        {
            // Another program holds the combination already.
            std::free(error);
            grabbed = false;
        }
    }
    if (!grabbed)
    {
        // Closing the connection also releases the variants already grabbed, so a refusal of the
        // third leaves neither of the first two behind.
        xcb_disconnect(c->xcb);
        delete c;
        return false;
    }
    xcb_flush(c->xcb);
    m_connection = c;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c->xcb), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ovGlobalHotkey::readEvents);
    m_installed = true;
    return true;
#else
    return false;
#endif
}

void ovGlobalHotkey::remove()
{
    if (!m_installed)
        return;
    // The notifier must go before the disconnect closes the descriptor it watches.
    delete m_notifier;
    m_notifier = nullptr;
#if defined(ORVI_HAVE_XCB)
    for (uint16_t variant : kVariants)
        xcb_ungrab_key(m_connection->xcb, m_connection->keycode, m_connection->root, XCB_MOD_MASK_CONTROL | variant);
    xcb_flush(m_connection->xcb);
    xcb_disconnect(m_connection->xcb);
#endif
    delete m_connection;
    m_connection = nullptr;
    m_installed = false;
}

void ovGlobalHotkey::readEvents()
{
#if defined(ORVI_HAVE_XCB)
    if (!m_connection)
        return;
    bool pressed = false;
    // Drain the queue: xcb may have read several events at once, and the notifier would not fire
    // again for those left in memory. Presses read together give one signal.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection->xcb))
    {
        // The top bit only marks events sent by another client, so 0x82 counts as a key press (2)
        // too.
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
            pressed = true;
        std::free(event);
    }
    // Only the grabbed combination is ever delivered on this connection.
    if (pressed)
        emit activated();
#endif
}
