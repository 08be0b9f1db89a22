# watch_windows.py -- writes one line for each top-level window made, shown
# and taken away on the display ("create 0x…", "map 0x…", "destroy 0x…"),
# so a test can tell whether the game's window showed once or flashed while
# the game started. Prints "ready" once it listens; runs until killed.
# usage: python3 watch_windows.py
import ctypes
import select
import sys

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]


class WindowEvent(ctypes.Structure):
    # CreateNotify, MapNotify and DestroyNotify share this head: the window
    # the event is about comes second after the display.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent_or_event", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("head", WindowEvent), ("pad", ctypes.c_long * 24)]


SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
NAMES = {16: "create", 17: "destroy", 19: "map"}

display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
x.XSync(display, 0)  # listening before anyone is told so
print("ready", flush=True)
event = XEvent()
while True:
    if x.XPending(display) == 0:
        select.select([x.XConnectionNumber(display)], [], [])
        continue
    x.XNextEvent(display, ctypes.byref(event))
    name = NAMES.get(event.head.type)
    if name is not None:
        print(f"{name} {event.head.window:#x}", flush=True)
