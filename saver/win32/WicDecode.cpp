// Windows: pictures other than JPEG through the Windows Imaging Component,
// which has codecs for PNG, GIF, BMP and TIFF everywhere, and for HEIC, AVIF
// and WebP where their extensions are installed. WIC scales while decoding
// where the codec can, turns by System.Photo.Orientation through the core's
// Orient, and hands the pixels over in bands so a cancelled decode stops
// between them. Built into the library by CMake on Windows.
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "saver/core/library/OtherFormats.h"
#include "saver/core/library/Orientation.h"

namespace dalvane::core {
namespace {

using Microsoft::WRL::ComPtr;

// JPEG is decoded by libjpeg-turbo on every platform; of the rest, the
// formats the show takes when a WIC codec declares them.
constexpr std::string_view kJpegExtensions[] = {".jpg", ".jpeg", ".jpe", ".jfif"};
constexpr std::string_view kWantedExtensions[] = {".png", ".gif",  ".bmp",  ".dib", ".tif",
                                                  ".tiff", ".heic", ".heif", ".hif", ".avif", ".webp"};

constexpr UINT kBandRows = 64;

// COM on the calling thread for as long as the object lives; the library's
// worker is a thread of its own, so each call sets it up and takes it down.
class ComScope {
 public:
  ComScope() : m_result(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(m_result)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  // RPC_E_CHANGED_MODE: the thread already has COM, of the other kind; WIC works in both.
  bool Ready() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

 private:
  HRESULT m_result;
};

ComPtr<IWICImagingFactory> Factory() {
  ComPtr<IWICImagingFactory> factory;
  CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
  return factory;
}

std::string Lower(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) out.push_back(static_cast<char>(c < 128 ? std::towlower(c) : '?'));
  return out;
}

// Every extension some installed decoder declares.
std::vector<std::string> DeclaredExtensions() {
  std::vector<std::string> declared;
  ComScope com;
  const ComPtr<IWICImagingFactory> factory = com.Ready() ? Factory() : nullptr;
  ComPtr<IEnumUnknown> decoders;
  if (!factory || FAILED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, &decoders))) {
    return declared;
  }
  ComPtr<IUnknown> item;
  while (decoders->Next(1, &item, nullptr) == S_OK) {
    ComPtr<IWICBitmapCodecInfo> info;
    UINT length = 0;
    if (SUCCEEDED(item.As(&info)) && SUCCEEDED(info->GetFileExtensions(0, nullptr, &length)) && length > 0) {
      std::wstring list(length, L'\0');
      if (SUCCEEDED(info->GetFileExtensions(length, list.data(), &length))) {
        list.resize(wcsnlen(list.c_str(), list.size()));
        // Codecs separate them with commas or semicolons.
        const std::string lower = Lower(list);
        for (std::size_t start = 0; start <= lower.size();) {
          const std::size_t end = std::min(lower.find_first_of(",; ", start), lower.size());
          if (end > start) declared.push_back(lower.substr(start, end - start));
          start = end + 1;
        }
      }
    }
    item.Reset();
  }
  return declared;
}

std::vector<std::string_view> ChooseExtensions() {
  std::vector<std::string_view> chosen(std::begin(kJpegExtensions), std::end(kJpegExtensions));
  const std::vector<std::string> declared = DeclaredExtensions();
  for (const std::string_view wanted : kWantedExtensions) {
    if (std::find(declared.begin(), declared.end(), wanted) != declared.end()) chosen.push_back(wanted);
  }
  return chosen;
}

// 1..8 as EXIF numbers it; 1 where the file says nothing of it. The policy
// name serves every codec on Windows; Wine knows only the TIFF path.
int Orientation(IWICBitmapFrameDecode* frame) {
  ComPtr<IWICMetadataQueryReader> reader;
  if (FAILED(frame->GetMetadataQueryReader(&reader))) return 1;
  for (const wchar_t* name : {L"System.Photo.Orientation", L"/ifd/{ushort=274}"}) {
    PROPVARIANT value;
    PropVariantInit(&value);
    const bool found = SUCCEEDED(reader->GetMetadataByName(name, &value)) && value.vt == VT_UI2;
    const int orientation = found ? value.uiVal : 0;
    PropVariantClear(&value);
    if (orientation >= 1 && orientation <= 8) return orientation;
  }
  return 1;
}

// The picture's pixels, premultiplied so transparent parts come out over
// black, copied a band of rows at a time.
DecodedPhoto CopyPixels(IWICBitmapSource* source, IWICImagingFactory* factory, const std::atomic<bool>* cancel) {
  DecodedPhoto photo;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom))) {
    return photo;
  }
  UINT width = 0, height = 0;
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) return photo;
  if (std::uint64_t{width} * height > kMaxDecodePixels) return photo;
  Image picture;
  try {
    picture = Image(static_cast<int>(width), static_cast<int>(height));
  } catch (const std::bad_alloc&) {
    return photo;
  }
  const UINT stride = width * 4;
  for (UINT top = 0; top < height; top += kBandRows) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
      photo.status = PhotoStatus::Cancelled;
      return photo;
    }
    const UINT rows = std::min(kBandRows, height - top);
    const WICRect band{0, static_cast<INT>(top), static_cast<INT>(width), static_cast<INT>(rows)};
    auto* first = reinterpret_cast<BYTE*>(picture.Row(static_cast<int>(top)));
    if (FAILED(converter->CopyPixels(&band, stride, stride * rows, first))) return photo;
  }
  for (Pixel& pixel : picture.pixels) pixel |= kOpaque;
  photo.status = PhotoStatus::Ready;
  photo.upright = std::move(picture);
  return photo;
}

}  // namespace

std::span<const std::string_view> LibraryExtensions() {
  // Asked of WIC once: the installed codecs do not change during a show.
  static const std::vector<std::string_view> extensions = ChooseExtensions();
  return extensions;
}

DecodedPhoto DecodeOtherFormat(std::span<const std::uint8_t> data, const OtherFormatRequest& request) {
  DecodedPhoto photo;
  if (data.empty() || data.size() > MAXDWORD) return photo;
  ComScope com;
  if (!com.Ready()) return photo;
  const ComPtr<IWICImagingFactory> factory = Factory();
  ComPtr<IWICStream> stream;
  if (!factory || FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size())))) {
    return photo;
  }
  // No codec for the file: it is passed over like a damaged one.
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame))) {
    return photo;
  }
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) return photo;
  // As on Linux, a picture beyond kMaxDecodePixels is refused unread: WIC's
  // scaler pulls the whole picture through most codecs (a 14000x14000 PNG
  // of 762 KB took 813 MB), and the JPEGs that scale while decoding come
  // through libjpeg, not here.
  if (std::uint64_t{width} * height > std::min(request.maxPixels, kMaxDecodePixels)) return photo;
  const int orientation = Orientation(frame.Get());
  const DecodeTarget target = request.target(static_cast<int>(width), static_cast<int>(height), orientation);
  ComPtr<IWICBitmapSource> source = frame;
  // Much larger than needed: WIC's scaler, which lets a codec that can
  // (JPEG, HEIF) decode straight at the smaller size.
  if (target.width > 0 && target.height > 0 && width >= 2u * target.width && height >= 2u * target.height) {
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(factory->CreateBitmapScaler(&scaler)) ||
        FAILED(scaler->Initialize(frame.Get(), static_cast<UINT>(target.width), static_cast<UINT>(target.height),
                                  WICBitmapInterpolationModeFant))) {
      return photo;
    }
    source = scaler;
  }
  photo = CopyPixels(source.Get(), factory.Get(), request.cancel);
  if (photo.status == PhotoStatus::Ready) photo.upright = Orient(std::move(photo.upright), orientation);
  return photo;
}

}  // namespace dalvane::core
