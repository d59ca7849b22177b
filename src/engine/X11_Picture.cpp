/*
 * Makes one picture whose pixels this process and the X server share, so showing it copies nothing
 * through the socket. create() asks SDL for the display and window, fills the table of Xlib
 * functions, makes a graphics context, then has Impl::make() build the image and its memory.
 * Callers draw through pixels() and call show(). Impl owns what was acquired, and its destructor
 * releases a half-built one too, so a failed step simply returns null. Without Linux and the X11
 * headers, the second half compiles instead and create() returns null.
 */
#include "engine/X11_Picture.h"

#if defined(__linux__) && __has_include(<X11/Xlib.h>) && __has_include(<X11/extensions/XShm.h>)
#define ZENI_X11_PICTURE 1
#endif

#ifdef ZENI_X11_PICTURE
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <type_traits>
#endif

namespace Zeni::detail {

#ifdef ZENI_X11_PICTURE

namespace {

// The few Xlib calls needed, from the libraries SDL's X11 driver loaded.
struct Xlib {
  Bool (*ShmQueryExtension)(Display *);
  XImage *(*ShmCreateImage)(Display *, Visual *, unsigned, int, char *, XShmSegmentInfo *, unsigned,
                            unsigned);
  Bool (*ShmAttach)(Display *, XShmSegmentInfo *);
  Bool (*ShmDetach)(Display *, XShmSegmentInfo *);
  Bool (*ShmPutImage)(Display *, Drawable, GC, XImage *, int, int, int, int, unsigned, unsigned, Bool);
  int (*Sync)(Display *, Bool);
  GC (*CreateGC)(Display *, Drawable, unsigned long, XGCValues *);
  int (*FreeGC)(Display *, GC);
  Status (*GetWindowAttributes)(Display *, Window, XWindowAttributes *);
  XErrorHandler (*SetErrorHandler)(XErrorHandler);

  bool load() {
    // Only what is loaded already: without SDL's X11 driver there is none.
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    void *xext = dlopen("libXext.so.6", RTLD_NOW | RTLD_NOLOAD);
    bool all = x11 && xext;
    // Stores one symbol in the field passed as to, cast to that field's own type. The compiler
    // can't check the name against the signature, so the two must be kept in step by hand. One
    // missing symbol makes load() fail, and the table must then not be used.
    const auto find = [&all](void *library, const char *name, auto &to) {
      void *f = library ? dlsym(library, name) : nullptr;
      if (!f) all = false;
      to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(f);
    };
    find(xext, "XShmQueryExtension", ShmQueryExtension);
    find(xext, "XShmCreateImage", ShmCreateImage);
    find(xext, "XShmAttach", ShmAttach);
    find(xext, "XShmDetach", ShmDetach);
    find(xext, "XShmPutImage", ShmPutImage);
    find(x11, "XSync", Sync);
    find(x11, "XCreateGC", CreateGC);
    find(x11, "XFreeGC", FreeGC);
    find(x11, "XGetWindowAttributes", GetWindowAttributes);
    find(x11, "XSetErrorHandler", SetErrorHandler);
    // The handles stay open as long as SDL's do: the counts are dropped
    // here, the libraries are not unloaded while SDL holds them.
    if (x11) dlclose(x11);
    if (xext) dlclose(xext);
    return all;
  }
};

// An X error handler gets no pointer of the caller's, so the result has to travel through a
// variable at file scope.
std::atomic<bool> attach_failed{false};
// Replaces Xlib's default handler, which would end the program on an error. Xlib ignores the
// returned value.
int note_failure(Display *, XErrorEvent *) {
  attach_failed = true;
  return 0;
}

} // namespace

struct X11_Picture::Impl {
  Xlib x{};
  Display *display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  int w = 0, h = 0;
  struct Picture {
    XShmSegmentInfo shm{};
    XImage *image = nullptr;
    bool attached = false;
  } picture;

  // Also runs on an Impl that make() left unfinished, hence a test for each resource. The server
  // is told to detach, and has done so after Sync, before this side unmaps the memory.
  ~Impl() {
    Picture &p = picture;
    if (p.attached) {
      x.ShmDetach(display, &p.shm);
      x.Sync(display, False);
    }
    if (p.image) {
      p.image->data = nullptr; // the shared memory's, not Xlib's
      XDestroyImage(p.image);
    }
    if (p.shm.shmaddr) shmdt(p.shm.shmaddr);
    if (gc) x.FreeGC(display, gc);
  }

  // Fills p step by step and returns false at the first failure, leaving what it got so far for
  // the destructor. The image comes first, without data, because its layout decides whether the
  // memory is worth making.
  bool make(Picture &p, Visual *visual, int depth, int pitch) {
    p.image = x.ShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &p.shm,
                               static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!p.image) return false;
    const int order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    // The caller writes pixels with its own pitch and no conversion, so the layout must match
    // exactly. For a width of 800 and a pitch of 3200, a server image with padded rows of 3328
    // bytes is refused.
    if (p.image->bits_per_pixel != 32 || p.image->bytes_per_line != pitch || p.image->byte_order != order ||
        p.image->red_mask != 0x00FF0000u || p.image->green_mask != 0x0000FF00u ||
        p.image->blue_mask != 0x000000FFu)
      return false;
    const std::size_t bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h);
    // A private segment that only this user may open; 3200 bytes a row and 600 rows take 1,920,000
    // bytes.
    p.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (p.shm.shmid < 0) return false;
    void *at = shmat(p.shm.shmid, nullptr, 0);
    if (at == reinterpret_cast<void *>(-1)) {
      // Segments outlive the process unless removed, and the destructor removes none, so it has to
      // happen here.
      shmctl(p.shm.shmid, IPC_RMID, nullptr);
      return false;
    }
    p.shm.shmaddr = p.image->data = static_cast<char *>(at);
    p.shm.readOnly = False;
    // A server elsewhere cannot attach: it says so in an error, caught here.
    attach_failed = false;
    const XErrorHandler before = x.SetErrorHandler(note_failure);
    const bool attached = x.ShmAttach(display, &p.shm);
    // ShmAttach only queues the request. Sync waits until the server has handled it, so an error
    // reaches note_failure before the former handler is put back.
    x.Sync(display, False);
    x.SetErrorHandler(before);
    // Gone once both sides let go of it.
    shmctl(p.shm.shmid, IPC_RMID, nullptr);
    // (New shared memory reads as zeros: black.)
    p.attached = attached && !attach_failed;
    return p.attached;
  }
};

std::unique_ptr<X11_Picture> X11_Picture::create(SDL_Window *window, int w, int h, int pitch) {
  SDL_SysWMinfo info;
  // SDL reads the version from info before filling it, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (!impl->x.load()) return nullptr;
  impl->display = info.info.x11.display;
  impl->window = info.info.x11.window;
  impl->w = w;
  impl->h = h;
  XWindowAttributes attributes{};
  // The window's own visual and depth go into make(), as the server rejects an image whose depth
  // differs from the window's.
  if (!impl->x.ShmQueryExtension(impl->display) ||
      !impl->x.GetWindowAttributes(impl->display, impl->window, &attributes))
    return nullptr;
  impl->gc = impl->x.CreateGC(impl->display, impl->window, 0, nullptr);
  if (!impl->gc) return nullptr;
  if (!impl->make(impl->picture, attributes.visual, attributes.depth, pitch)) return nullptr;
  return std::unique_ptr<X11_Picture>(new X11_Picture(std::move(impl)));
}

X11_Picture::X11_Picture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11_Picture::~X11_Picture() = default;

void *X11_Picture::pixels() const {
  // The address stays the same for the life of the object.
  return impl_->picture.shm.shmaddr;
}

void X11_Picture::show() {
  Impl &m = *impl_;
  m.x.ShmPutImage(m.display, m.window, m.gc, m.picture.image, 0, 0, 0, 0, static_cast<unsigned>(m.w),
                  static_cast<unsigned>(m.h), False);
  // The last argument above asks for no completion event, so this round trip is what tells that
  // the copy is done. Drawing before it returns could change pixels the server is still reading.
  m.x.Sync(m.display, False);
}

#else

// Empty, but it must be complete for unique_ptr to destroy it.
struct X11_Picture::Impl {};

std::unique_ptr<X11_Picture> X11_Picture::create(SDL_Window *, int, int, int) {
  return nullptr;
}

X11_Picture::X11_Picture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11_Picture::~X11_Picture() = default;

void *X11_Picture::pixels() const {
  return nullptr;
}

void X11_Picture::show() {}

#endif

} // namespace Zeni::detail
