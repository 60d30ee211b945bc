// The least a slide show can do to put its first picture on an X screen:
// connect, cover the screen with one override-redirect window, decode the
// JPEG with libjpeg, stretch it to the screen (nearest pixel) and upload it
// once through shared memory. bench/peers.sh counts the first pictures of
// the show and its peers against this floor, measured in the same run.
//
// Usage: floor_show PICTURE.jpg   (then waits until it is ended)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (argc != 2 || display == nullptr || !XShmQueryExtension(display)) return 1;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XMapRaised(display, window);

  // Decoded straight into the server's 32-bit pixel layout (libjpeg-turbo's BGRX).
  FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) return 1;
  jpeg_decompress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);  // a broken file ends the program
  jpeg_create_decompress(&jpeg);
  jpeg_stdio_src(&jpeg, file);
  jpeg_read_header(&jpeg, TRUE);
  jpeg.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&jpeg);
  const int pictureWidth = static_cast<int>(jpeg.output_width), pictureHeight = static_cast<int>(jpeg.output_height);
  std::vector<unsigned int> picture(static_cast<std::size_t>(pictureWidth) * pictureHeight);
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(&picture[std::size_t{jpeg.output_scanline} * pictureWidth]);
    jpeg_read_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  std::fclose(file);

  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                  nullptr, &segment, width, height);
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  XShmAttach(display, &segment);
  for (int y = 0; y < height; ++y) {
    const unsigned int* from = &picture[std::size_t(y * pictureHeight / height) * pictureWidth];
    auto* to = reinterpret_cast<unsigned int*>(image->data + std::size_t(y) * image->bytes_per_line);
    for (int x = 0; x < width; ++x) to[x] = from[x * pictureWidth / width];
  }
  XShmPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, width, height, False);
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  pause();
}
