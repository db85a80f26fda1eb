// Camera addresses on the console: users and passwords hidden, everything else as written.
#include <gtest/gtest.h>

#include "common/redact.hpp"

namespace {

struct RedactCase {
    const char* text;
    const char* shown;
};

TEST(RedactCredentials, HidesUsersAndPasswordsOfUrlsAndPipelines) {
    for (const RedactCase& c : {
             RedactCase{"rtsp://admin:s3cret@10.0.0.7:554/stream1",
                        "rtsp://***@10.0.0.7:554/stream1"},
             RedactCase{"http://viewer@cam.local/video.mjpg", "http://***@cam.local/video.mjpg"},
             // An unencoded '@' in the password: the host starts after the last one.
             RedactCase{"rtsp://u:p@ss@host/x", "rtsp://***@host/x"},
             RedactCase{"https://host:8443/x?user=a@b", "https://host:8443/x?user=a@b"},
             RedactCase{"rtsp://host/x", "rtsp://host/x"},
             RedactCase{"/dev/v4l/by-id/usb-Cam-video-index0",
                        "/dev/v4l/by-id/usb-Cam-video-index0"},
             RedactCase{"gst:rtspsrc location=rtsp://a:b@h/x user-id=a user-pw=b ! decodebin",
                        "gst:rtspsrc location=rtsp://***@h/x user-id=a user-pw=*** ! decodebin"},
             RedactCase{"gst:souphttpsrc location=\"http://h/x\" proxy-pw=\"p w\" ! jpegdec",
                        "gst:souphttpsrc location=\"http://h/x\" proxy-pw=*** ! jpegdec"},
             RedactCase{"two rtsp://a:b@h1/x and http://c:d@h2/y",
                        "two rtsp://***@h1/x and "
                        "http://***@h2/y"},
             RedactCase{"rtsp://a:b@", "rtsp://***@"},
         }) {
        EXPECT_EQ(RedactCredentials(c.text), c.shown) << c.text;
    }
}

}  // namespace
