"""What the AT-SPI test scripts share: finding an application in the accessibility registry by its
process id, and waiting on the bus's announcements between two looks."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402


def application_of(desktop, pid):
    """The registry's application of process `pid`, or None while it has not joined."""
    for index in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.GError:
            # An application that left the registry between the count and the read.
            continue
    return None


def wait_for_news(context):
    """Returns after the next announcement on the main context, or a tenth of a second without one."""
    wake = GLib.timeout_add(100, lambda: False)
    context.iteration(True)
    if context.find_source_by_id(wake) is not None:
        GLib.source_remove(wake)
