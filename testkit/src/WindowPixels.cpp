#include <testkit/WindowPixels.h>

#include <cstdio>
#include <cstring>

namespace testkit {

namespace {

Pixels ReadDC(HDC hSource, int x, int y, int width, int height)
{
    Pixels pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.assign(static_cast<size_t>(width) * height, 0);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hMem = CreateCompatibleDC(hSource);
    HBITMAP hDib = CreateDIBSection(hMem, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hMem, hDib);
    BitBlt(hMem, 0, 0, width, height, hSource, x, y, SRCCOPY);
    GdiFlush();
    const DWORD* pSource = static_cast<const DWORD*>(pBits);
    for (size_t i = 0; i < pixels.rgb.size(); ++i)
        pixels.rgb[i] = pSource[i] & 0xFFFFFF;
    SelectObject(hMem, hOld);
    DeleteObject(hDib);
    DeleteDC(hMem);
    return pixels;
}

unsigned long Crc32(const unsigned char* pData, size_t n, unsigned long crc)
{
    static unsigned long table[256];
    static bool made = false;
    if (!made) {
        for (unsigned long k = 0; k < 256; ++k) {
            unsigned long c = k;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
            table[k] = c;
        }
        made = true;
    }
    crc ^= 0xFFFFFFFFUL;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ pData[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFUL;
}

void PutBigEndian(std::vector<unsigned char>& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
}

void PutChunk(std::vector<unsigned char>& file, const char* type, const std::vector<unsigned char>& data)
{
    PutBigEndian(file, static_cast<unsigned long>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    PutBigEndian(file, Crc32(body.data(), body.size(), 0));
}

// The rows as a zlib stream of stored blocks.
std::vector<unsigned char> StoredZlib(const std::vector<unsigned char>& raw)
{
    std::vector<unsigned char> out = {0x78, 0x01};
    size_t pos = 0;
    do {
        const size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        out.push_back(pos + n == raw.size() ? 1 : 0);
        out.push_back(static_cast<unsigned char>(n & 0xFF));
        out.push_back(static_cast<unsigned char>(n >> 8));
        out.push_back(static_cast<unsigned char>(~n & 0xFF));
        out.push_back(static_cast<unsigned char>((~n >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    unsigned long a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

int Pixels::Count(DWORD colour) const
{
    int n = 0;
    for (DWORD p : rgb)
        n += p == colour;
    return n;
}

int Pixels::Differences(const Pixels& other) const
{
    if (other.width != width || other.height != height)
        return width * height;
    int n = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
        n += rgb[i] != other.rgb[i];
    return n;
}

Pixels BitmapPixels(HBITMAP hBitmap)
{
    BITMAP info = {};
    GetObjectA(hBitmap, sizeof(info), &info);
    HDC hMem = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    Pixels pixels = ReadDC(hMem, 0, 0, info.bmWidth, info.bmHeight);
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    return pixels;
}

Pixels ClientPixels(HWND hWnd)
{
    RECT client = {};
    GetClientRect(hWnd, &client);
    HDC hDC = GetDC(hWnd);
    Pixels pixels = ReadDC(hDC, 0, 0, client.right, client.bottom);
    ReleaseDC(hWnd, hDC);
    return pixels;
}

// Read through the window's own device context: under Wine the screen's context shows only the
// desktop, not the windows on it.
Pixels WindowPixels(HWND hWnd)
{
    RECT window = {};
    GetWindowRect(hWnd, &window);
    HDC hDC = GetWindowDC(hWnd);
    Pixels pixels = ReadDC(hDC, 0, 0, window.right - window.left, window.bottom - window.top);
    ReleaseDC(hWnd, hDC);
    return pixels;
}

bool WritePng(const std::string& path, const Pixels& pixels)
{
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(pixels.height) * (pixels.width * 3 + 1));
    for (int y = 0; y < pixels.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < pixels.width; ++x) {
            const DWORD p = pixels.At(x, y);
            raw.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
            raw.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
            raw.push_back(static_cast<unsigned char>(p & 0xFF));
        }
    }
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<unsigned long>(pixels.width));
    PutBigEndian(header, static_cast<unsigned long>(pixels.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(raw));
    PutChunk(file, "IEND", {});
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), pFile) == file.size();
    return std::fclose(pFile) == 0 && ok;
}

} // namespace testkit

namespace testkit {

std::string TestOutputPath(const char* name)
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder(module);
    folder = folder.substr(0, folder.find_last_of('\\') + 1) + "output";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

} // namespace testkit
