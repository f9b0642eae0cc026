// The X desktop's window manager, asked through a display connection of our own (the EWMH properties).
#include "platform/DesktopWindows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// The 32-bit items of a property; empty when the window (gone meanwhile, say) has none of that type.
std::vector<uint32_t> Values(xcb_connection_t* c, uint32_t window, xcb_atom_t property, xcb_atom_t type)
{
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1 << 16), nullptr);
    if (!reply)
        return values;
    if (reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

}  // namespace

TDesktopWindows::TDesktopWindows()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(name, &screen);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_root = it.data->root;
}

TDesktopWindows::~TDesktopWindows()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

uint32_t TDesktopWindows::Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

uint32_t TDesktopWindows::WindowOf(pid_t pid)
{
    if (!m_connection || pid <= 0)
        return 0;
    const uint32_t clients = Atom("_NET_CLIENT_LIST"), wmPid = Atom("_NET_WM_PID");
    if (!clients || !wmPid)
        return 0;
    for (uint32_t window : Values(m_connection, m_root, clients, XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> owner = Values(m_connection, window, wmPid, XCB_ATOM_CARDINAL);
        if (!owner.empty() && owner.front() == static_cast<uint32_t>(pid))
            return window;
    }
    return 0;
}

uint32_t TDesktopWindows::ActiveWindow()
{
    if (!m_connection)
        return 0;
    const uint32_t active = Atom("_NET_ACTIVE_WINDOW");
    const std::vector<uint32_t> window = active ? Values(m_connection, m_root, active, XCB_ATOM_WINDOW)
                                                : std::vector<uint32_t>();
    return window.empty() ? 0 : window.front();
}

bool TDesktopWindows::FocusIsOursOrNowhere()
{
    if (!m_connection)
        return false;
    const uint32_t window = ActiveWindow();
    if (!window)
        return true;
    const uint32_t wmPid = Atom("_NET_WM_PID");
    const std::vector<uint32_t> owner = wmPid ? Values(m_connection, window, wmPid, XCB_ATOM_CARDINAL)
                                              : std::vector<uint32_t>();
    return !owner.empty() && owner.front() == static_cast<uint32_t>(::getpid());
}

bool TDesktopWindows::Activate(uint32_t window)
{
    const uint32_t active = m_connection && window ? Atom("_NET_ACTIVE_WINDOW") : 0;
    if (!active)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = active;
    event.data.data32[0] = 2;  // on the user's behalf: the user asked for the run
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
    return true;
}
