// Pictures written as PNG files read back by the platform's own image decoder: flat areas, runs
// like the row above and noise all come back pixel for pixel.
#include <testkit/WindowPixels.h>

#include <wincodec.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Three kinds of content side by side. At width 301 columns 0 to 99 are one flat colour, 100 to
// 200 hold bands where rows 2 and 3 of every four repeat the row above, and 201 to 300 are noise.
testkit::Pixels Sample(int nWidth, int nHeight)
{
    testkit::Pixels pixels;
    pixels.width = nWidth;
    pixels.height = nHeight;
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::srand(7);
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            DWORD p = x < nWidth / 3 ? 0xF0F0F0 : (y % 4 == 0 ? 0x000080 : 0x30C0A0);
            if (x > 2 * nWidth / 3)
                p = static_cast<DWORD>(std::rand()) & 0xFFFFFF;
            pixels.rgb.push_back(p);
        }
    }
    return pixels;
}

// The file as the platform's decoder reads it, in 0x00RRGGBB; no pixels when it cannot.
testkit::Pixels Decoded(const std::string& path)
{
    testkit::Pixels pixels;
    IWICImagingFactory* pFactory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&pFactory))))
        return pixels;
    // Widens byte by byte, which keeps the path intact only while it is plain ASCII.
    const std::wstring wide(path.begin(), path.end());
    IWICBitmapDecoder* pDecoder = nullptr;
    IWICBitmapFrameDecode* pFrame = nullptr;
    IWICFormatConverter* pConverter = nullptr;
    UINT nWidth = 0, nHeight = 0;
    // The chain stops at the first call that fails, and the pointers it has not reached stay null
    // for the release loop below.
    if (SUCCEEDED(pFactory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                      WICDecodeMetadataCacheOnDemand, &pDecoder)) &&
        SUCCEEDED(pDecoder->GetFrame(0, &pFrame)) && SUCCEEDED(pFactory->CreateFormatConverter(&pConverter)) &&
        SUCCEEDED(pConverter->Initialize(pFrame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                         WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(pConverter->GetSize(&nWidth, &nHeight))) {
        // One DWORD a pixel with no padding between rows: 301 by 47 pixels make rows of 1204 bytes
        // and 56588 bytes in all.
        std::vector<DWORD> bgr(static_cast<size_t>(nWidth) * nHeight);
        if (SUCCEEDED(pConverter->CopyPixels(nullptr, nWidth * 4, static_cast<UINT>(bgr.size() * 4),
                                             reinterpret_cast<BYTE*>(bgr.data())))) {
            pixels.width = static_cast<int>(nWidth);
            pixels.height = static_cast<int>(nHeight);
            // The format's fourth byte carries no colour, so it is masked off before the pixels
            // are compared.
            for (DWORD p : bgr)
                pixels.rgb.push_back(p & 0xFFFFFF);
        }
    }
    // Users go before what they were made from, the factory last.
    for (IUnknown* pObject : std::vector<IUnknown*>{pConverter, pFrame, pDecoder, pFactory}) {
        if (pObject != nullptr)
            pObject->Release();
    }
    return pixels;
}

} // namespace

TEST(PngFile, ThePlatformsDecoderReadsEveryPixelBack)
{
    // COM must be running on this thread before Decoded asks for the factory.
    CoInitialize(nullptr);
    const testkit::Pixels picture = Sample(301, 47);
    const std::string path = testkit::TestOutputPath("png_round_trip.png");
    ASSERT_TRUE(testkit::WritePng(path, picture));
    const testkit::Pixels read = Decoded(path);
    ASSERT_EQ(read.width, picture.width);
    ASSERT_EQ(read.height, picture.height);
    EXPECT_EQ(read.Differences(picture), 0);
    CoUninitialize();
}
