// zeltran-setup as a user meets it: the real binary on real installations made in temporary
// folders, with real JPEG frames and the system's ffmpeg.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "setup/cameras.hpp"
#include "setup/unit_name.hpp"
#include "support/camera_server.hpp"
#include "support/temp_tree.hpp"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs a shell command line (stderr joined to stdout), bounded so a hang fails instead of waiting.
Outcome Shell(const std::string& command) {
    Outcome run;
    FILE* pipe = popen(("timeout 60 " + command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

Outcome RunSetup(const std::string& args, const std::string& env = "") {
    return Shell("env " + env + " " + ZELTRAN_SETUP + " " + args);
}

// Every file below root with its bytes (folders by name only), to see that nothing changed.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string bytes = "(not a file)";
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        files[entry.path().string()] = bytes;
    }
    return files;
}

}  // namespace

TEST(SetupCreate, MakesAPlayableInstallationAndKeepsEveryFileOnASecondRun) {
    TempTree tree;
    const std::string show = tree.root() + "/show";
    const Outcome made = RunSetup("create " + show);
    ASSERT_EQ(made.status, 0) << made.output;
    for (const char* file : {"work/keyallocation_01.jpg", "work/to_left.jpg", "work/to_right.jpg",
                             "work/SetCamera3.txt", "work/SetDisplay.txt", "zeltran.desktop"}) {
        EXPECT_TRUE(fs::is_regular_file(show + "/" + file)) << file;
    }
    EXPECT_TRUE(fs::is_directory(show + "/S001"));
    // The service step's unit name, as the shell hands it to systemctl.
    const std::string enable = "systemctl --user enable --now ";
    const size_t at = made.output.find(enable);
    ASSERT_NE(at, std::string::npos) << made.output;
    const std::string quoted =
        made.output.substr(at + enable.size(), made.output.find('\n', at) - at - enable.size());
    EXPECT_EQ(Shell("printf '%s' " + quoted).output, ServiceUnitName(show));

    // An installation without frames is made, but the check names what is missing.
    Outcome checked = RunSetup("check " + show);
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.output.find("PROBLEM: no frames at all"), std::string::npos)
        << checked.output;

    WriteJpeg(show + "/S001/clip_00000.jpg", 64, 48, cv::Scalar(10, 20, 30));
    WriteJpeg(show + "/S001/clip_00004.jpg", 64, 48, cv::Scalar(10, 20, 30));
    checked = RunSetup("check " + show);
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("2 frames (scanned), 64 x 48, first and last frame decode"),
              std::string::npos)
        << checked.output;
    EXPECT_NE(checked.output.find("SetDisplay.txt: Fullscreen 1, DisplayIndex 0, HidePointer 1"),
              std::string::npos);
    EXPECT_NE(checked.output.find("GLT_THRESHOLD.dat: 11500"), std::string::npos);

    std::FILE* edited = std::fopen((show + "/work/SetCamera3.txt").c_str(), "w");
    std::fputs("1 1 3 50 0", edited);
    std::fclose(edited);
    const auto before = Snapshot(show);
    const Outcome again = RunSetup("create " + show);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(Snapshot(show), before);
    EXPECT_NE(again.output.find("kept  work/SetCamera3.txt"), std::string::npos) << again.output;
    EXPECT_NE(RunSetup("check " + show).output.find("CamChan 3, CamOnMemory 50"),
              std::string::npos);
}

TEST(SetupCreate, EnglishConsoleForLauncherAndServiceUnlessTheLocaleIsJapanese) {
    struct Case {
        const char* env;
        bool english;
    };
    // The C library's order: LC_ALL over LC_MESSAGES over LANG; unset means C.
    for (const Case& c : {Case{"-u LC_ALL -u LC_MESSAGES -u LANG", true},
                          Case{"-u LC_ALL -u LC_MESSAGES LANG=C.UTF-8", true},
                          Case{"-u LC_ALL LC_MESSAGES=ja_JP.UTF-8 LANG=C", false},
                          Case{"LC_ALL=C LANG=ja_JP.UTF-8", true},
                          Case{"-u LC_ALL -u LC_MESSAGES LANG=ja_JP.eucJP", false}}) {
        SCOPED_TRACE(c.env);
        TempTree tree;
        const std::string show = tree.root() + "/show";
        const Outcome made = RunSetup("create " + show, c.env);
        ASSERT_EQ(made.status, 0) << made.output;
        std::ifstream launcher(show + "/zeltran.desktop");
        const std::string desktop(std::istreambuf_iterator<char>(launcher), {});
        std::ifstream service(show + "/zeltran.env");
        const std::string environment(std::istreambuf_iterator<char>(service), {});
        const char* said =
            "  English console: ZELTRAN_LANGUAGE=en in zeltran.desktop and zeltran.env (the "
            "service's), as the locale is not Japanese\n";
        if (c.english) {
            EXPECT_NE(desktop.find("\nExec=env ZELTRAN_LANGUAGE=en zeltran %F\n"),
                      std::string::npos);
            EXPECT_EQ(environment, "ZELTRAN_LANGUAGE=en\n");
            EXPECT_NE(made.output.find(said), std::string::npos) << made.output;
            EXPECT_NE(made.output.find("&& ZELTRAN_LANGUAGE=en zeltran\n"), std::string::npos);
        } else {
            EXPECT_NE(desktop.find("\nExec=zeltran %F\n"), std::string::npos);
            EXPECT_FALSE(fs::exists(show + "/zeltran.env"));
            EXPECT_EQ(made.output.find("ZELTRAN_LANGUAGE"), std::string::npos) << made.output;
        }
    }
}

TEST(SetupCheck, NamesEachProblemThatWouldStopThePlayer) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // path below root, bytes
        const char* env;
        const char* problem;
    };
    const Case cases[] = {
        {"undecodable first frame",
         {{"S001/clip_00000.jpg", "not a picture"}},
         "",
         "PROBLEM: undecodable first frame in S001: ../S001/clip_00000.jpg"},
        {"no converter", {}, "PATH=/nonexistent", "PROBLEM: no converter"},
        {"frames only above the start folder",
         {{"S001/readme.txt", "x"}},
         "",
         "PROBLEM: no frames from S001 down to S001"},
        {"a pipe as settings file", {}, "", "PROBLEM: SetDisplay.txt is a pipe"},
    };
    for (const Case& c : cases) {
        TempTree tree;
        const std::string show = tree.root();
        WriteJpeg(show + "/S002/clip_00000.jpg", 32, 24, cv::Scalar(0, 0, 0));
        if (std::string(c.name) != "frames only above the start folder") {
            WriteJpeg(show + "/S001/clip_00001.jpg", 32, 24, cv::Scalar(0, 0, 0));
        }
        for (const auto& [path, bytes] : c.files) tree.WriteFile("../" + path, bytes);
        if (std::string(c.name) == "a pipe as settings file") {
            mkfifo((tree.work() + "/SetDisplay.txt").c_str(), 0600);
        }
        const Outcome checked = RunSetup("check " + show, c.env);
        EXPECT_EQ(checked.status, 1) << c.name << "\n" << checked.output;
        EXPECT_NE(checked.output.find(c.problem), std::string::npos) << c.name << "\n"
                                                                     << checked.output;
    }
}

TEST(SetupCheck, ReportsTheMotionMaskItsSizeAndTheShareItExcludes) {
    TempTree tree;
    WriteJpeg(tree.root() + "/S001/clip_00000.jpg", 32, 24, cv::Scalar(0, 0, 0));
    EXPECT_NE(RunSetup("check " + tree.root())
                  .output.find("no SetMotion.txt: every change of the whole picture counts"),
              std::string::npos);
    // Its left 200 of 640 columns dark: 100 camera columns and the 8-pixel margin of 320.
    cv::Mat mask(480, 640, CV_8UC3, cv::Scalar(255, 255, 255));
    mask(cv::Rect(0, 0, 200, 480)).setTo(cv::Scalar(0, 0, 0));
    cv::imwrite(tree.work() + "/mask.png", mask);
    tree.WriteFile("SetMotion.txt", "mask mask.png\nlight 1\n");
    const Outcome checked = RunSetup("check " + tree.root());
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("mask.png: 640 x 480, 34 % of the camera picture excluded"),
              std::string::npos)
        << checked.output;
    EXPECT_NE(checked.output.find("1: a change of the whole picture is not motion"),
              std::string::npos);
    tree.WriteFile("SetMotion.txt", "mask gone.png\nlight  on\n");
    EXPECT_NE(RunSetup("check " + tree.root())
                  .output.find("WARNING: SetMotion.txt line 2: \"light on\" is not read: light is "
                               "0 or 1\n"),
              std::string::npos);
    EXPECT_NE(RunSetup("check " + tree.root())
                  .output.find("gone.png: missing or not a picture; the whole picture counts"),
              std::string::npos);
}

TEST(SetupCheck, ReportsTheOpeningHoursAndTheLinesThePlayerSkips) {
    TempTree tree;
    WriteJpeg(tree.root() + "/S001/clip_00000.jpg", 32, 24, cv::Scalar(0, 0, 0));
    EXPECT_NE(RunSetup("check " + tree.root()).output.find("no SetSchedule.txt: always open"),
              std::string::npos);
    tree.WriteFile("SetSchedule.txt",
                   "open daily 00:00-24:00\nclosed 2001-01-01\nclosed_picture gone.jpg\n"
                   "open weekdays 10:00-18:00\n");
    const Outcome checked = RunSetup("check " + tree.root());
    EXPECT_EQ(checked.status, 0) << checked.output;
    for (const char* text : {"open   = daily 00:00-24:00\n", "closed = 2001-01-01\n",
                             "open, no change ahead (local time ",
                             "gone.jpg: missing or not a picture; closed shows black\n",
                             "WARNING: SetSchedule.txt line 4: \"open weekdays 10:00-18:00\" is "
                             "not read: days are mon..sun"}) {
        EXPECT_NE(checked.output.find(text), std::string::npos) << text << "\n" << checked.output;
    }
}

// Typos the player reads silently: each line it takes in part or not at all is named with what
// it reads; a legend after the last value is not meant for the player and is left alone.
TEST(SetupCheck, WarnsAboutSettingsLinesThePlayerTakesOnlyInPart) {
    struct Case {
        const char* file;
        const char* bytes;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"GLT_THRESHOLD.dat", "11,500", {"GLT_THRESHOLD.dat line 1: \"11,500\" is read as 11"}},
        {"SetCamera3.txt",
         "0 0 O 50 0\n",
         {"SetCamera3.txt line 1: \"0 0 O 50 0\" is read as 0 0"}},
        {"SetCamera3.txt",
         "0\r\n0\r\nO\r\n50\r\n",
         {"SetCamera3.txt line 3: \"O\" is not read", "SetCamera3.txt line 4: \"50\" is not read"}},
        {"SetDisplay.txt", "1 0 1 1\n", {"SetDisplay.txt line 1: \"1 0 1 1\" is read as 1 0 1"}},
        {"SetDisplay.txt",
         "\xEF\xBB\xBF"
         "1 0 1\n",
         {"SetDisplay.txt line 1: \"<byte-order mark>1 0 1\" is not read"}},
        {"glt_env.dat", "4 0 0\n2.5x 100", {"glt_env.dat line 2: \"2.5x 100\" is read as 2.5"}},
        {"glt_env0001.dat", "4\n-", {"glt_env0001.dat line 2: \"-\" is not read"}},
        {"SetNetwork.txt",
         "listen 9000\nlisten 90000  # typo\n",
         {"SetNetwork.txt line 2: \"listen 90000  # typo\" is not read: the port is a number "
          "1..65535"}},
        {"SetDisplay.txt", "1 0 1\n\nFullscreen DisplayIndex HidePointer\n", {}},
    };
    for (const Case& c : cases) {
        TempTree tree;
        WriteJpeg(tree.root() + "/S001/clip_00000.jpg", 32, 24, cv::Scalar(0, 0, 0));
        tree.WriteFile(c.file, c.bytes);
        const Outcome checked = RunSetup("check " + tree.root());
        EXPECT_EQ(checked.status, 0) << c.bytes << "\n" << checked.output;
        std::string verdict = "\nThe player would play this installation.\n";
        if (!c.warnings.empty()) {
            verdict = "\nThe player would play this installation, but not all of it as written:\n";
        }
        for (const std::string& warning : c.warnings) {
            EXPECT_NE(checked.output.find("\n  WARNING          " + warning + "\n"),
                      std::string::npos)
                << checked.output;
            verdict += "WARNING: " + warning + "\n";
        }
        EXPECT_EQ(checked.output.substr(checked.output.find("\nThe player would")), verdict);
    }
}

// Pictures left out by name or format are counted with a fix; the fixes, run as printed, make
// them frames the player takes.
TEST(SetupCheck, NamesPicturesThePlayerWillNotTakeWithAFixThatWorks) {
    TempTree tree;
    const std::string root = fs::canonical(tree.root()).string();
    for (int i = 0; i < 3; ++i) {
        WriteJpeg(root + "/S001/clip_0000" + std::to_string(i) + ".jpg", 32, 24, FrameColour(i));
        WriteJpeg(root + "/S003/clip_0000" + std::to_string(i) + ".png", 32, 24, FrameColour(i));
        WriteJpeg(root + "/S004/frame00" + std::to_string(i) + ".jpg", 32, 24, FrameColour(i));
    }
    WriteJpeg(root + "/S005/clip_1.JPG", 32, 24, FrameColour(1));
    WriteJpeg(root + "/S005/clip_00002.jpg", 64, 48, FrameColour(2));
    WriteJpeg(root + "/S005/clip_00003.jpg", 32, 24, FrameColour(3));
    WriteJpeg(root + "/S5/clip_00000.jpg", 32, 24, FrameColour(0));
    const std::string loop = "; do n=${f#'";
    const std::string expected[] = {
        "S003: 3 pictures the player will not take (clip_00000.png ... clip_00002.png: not JPEG); "
        "fix: cd '" +
            root + "/S003' && for f in 'clip_'[0-9]*'.png'" + loop +
            "clip_'}; n=$((10#${n%'.png'})); ffmpeg -nostdin -loglevel error -n -i \"$f\" -q:v 2 "
            "\"$(printf clip_%05d.jpg \"$n\")\"; done",
        "S004: 3 pictures the player will not take (frame000.jpg ... frame002.jpg: other names); "
        "fix: cd '" +
            root + "/S004' && for f in 'frame'[0-9]*'.jpg'" + loop +
            "frame'}; n=$((10#${n%'.jpg'})); mv -n \"$f\" \"$(printf clip_%05d.jpg \"$n\")\"; done",
        "S005: 1 picture the player will not take (clip_1.JPG: .JPG instead of .jpg, numbers not "
        "of five digits); fix: cd '" +
            root + "/S005' && for f in 'clip_'[0-9]*'.JPG'" + loop +
            "clip_'}; n=$((10#${n%'.JPG'})); mv -n \"$f\" \"$(printf clip_%05d.jpg \"$n\")\"; done",
        "S005: frames of 2 sizes, so the picture changes its size while it plays: 64 x 48 (1 "
        "frame, first clip_00002.jpg), 32 x 24 (1 frame, first clip_00003.jpg)",
        "S5: 1 picture in a folder the player does not look in (it looks in S005); fix: mv -n '" +
            root + "/S5'/* '" + root + "/S005'/",
    };
    const Outcome checked = RunSetup("check " + root);
    EXPECT_EQ(checked.status, 0) << checked.output;
    for (const std::string& warning : expected) {
        EXPECT_NE(checked.output.find("\nWARNING: " + warning + "\n"), std::string::npos)
            << warning << "\n"
            << checked.output;
        const size_t fix = warning.find("fix: cd ");
        if (fix != std::string::npos) {
            std::string quoted = "'";
            for (const char c : warning.substr(fix + 5))
                quoted += c == '\'' ? "'\\''" : std::string(1, c);
            EXPECT_EQ(Shell("bash -c " + quoted + "'").status, 0);
        }
    }
    const Outcome fixed = RunSetup("check " + root);
    EXPECT_EQ(fixed.output.find("will not take"), std::string::npos) << fixed.output;
    for (const char* folder : {"S003               3 frames", "S004               3 frames",
                               "S005               3 frames"}) {
        EXPECT_NE(fixed.output.find(folder), std::string::npos) << folder << fixed.output;
    }
}

TEST(SetupCheck, HostileTreesNeitherCrashNorChangeAnything) {
    TempTree tree;
    constexpr char kGarbage[] = "\xff\x00\x7f 99999999999999999999 -5 \n\x01 abc";
    const std::string garbage(kGarbage, sizeof kGarbage - 1);
    tree.WriteFile("SetCamera3.txt", garbage);
    tree.WriteFile("GLT_THRESHOLD.dat", garbage);
    tree.WriteFile("glt_env.dat", "1 4000000000 -3 nan 1 7");
    tree.WriteFile("glt_env0002.dat", garbage);
    tree.WriteFile("frame_data0001.dat", garbage);
    // A full frame list whose paths lead to a pipe, a folder and nowhere.
    std::string list(22000 * 756, '\0');
    const char* paths[] = {"../S003/pipe.jpg", "../S003", "/nonexistent/x.jpg"};
    for (int i = 0; i < 3; ++i) list.replace(i * 756 + 4, std::strlen(paths[i]), paths[i]);
    tree.WriteFile("frame_data0003.dat", list + "3");
    tree.MakeFolder("../S003");
    mkfifo((tree.root() + "/S003/pipe.jpg").c_str(), 0600);
    tree.WriteFile("../S1/clip_00000.jpg", garbage);
    tree.MakeFolder("SetDisplay.txt");
    fs::create_symlink("/nonexistent", tree.work() + "/ffmpeg");

    const auto before = Snapshot(tree.root());
    const Outcome checked = RunSetup("check " + tree.root());
    EXPECT_EQ(checked.status, 1) << checked.output;
    EXPECT_NE(checked.output.find("PROBLEM: undecodable first frame in S003: ../S003/pipe.jpg"),
              std::string::npos)
        << checked.output;
    EXPECT_EQ(Snapshot(tree.root()), before);

    const Outcome missing = RunSetup("check " + tree.root() + "/nothing");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("PROBLEM: no working folder"), std::string::npos);
}

TEST(SetupCheck, ANetworkCameraIsTriedWithItsPasswordHiddenAndTheOtherKindsAreNamed) {
    TempTree tree;
    const std::string port = std::to_string(FreePort());
    tree.WriteFile("SetCameraDevice.txt", "device rtsp://admin:s3cret@127.0.0.1:" + port + "/x\n");
    const Outcome checked = RunSetup("check " + tree.root());
    EXPECT_NE(checked.output.find("Camera rtsp://***@127.0.0.1:" + port + "/x: does not open"),
              std::string::npos)
        << checked.output;
    EXPECT_NE(checked.output.find("ZELTRAN_CAMERA_DEVICE=rtsp://"), std::string::npos);
    EXPECT_NE(checked.output.find("gst:libcamerasrc"), std::string::npos);
    EXPECT_EQ(checked.output.find("s3cret"), std::string::npos) << checked.output;
}

TEST(SetupCommandLine, UsageAndStatus2WithoutAKnownCommand) {
    for (const char* args : {"", "check", "remove /tmp", "create a b"}) {
        const Outcome run = RunSetup(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.output.find("usage: zeltran-setup create DIR"), std::string::npos);
    }
}

TEST(SetupCameras, StableNamesLeadToTheirDevicesAndMissingFoldersMeanNone) {
    TempTree tree;
    const std::string dev = tree.root() + "/dev";
    EXPECT_TRUE(ListCameras(dev).empty());  // no folder at all
    fs::create_directories(dev + "/v4l/by-path");
    EXPECT_TRUE(ListCameras(dev).empty());
    tree.WriteFile("../dev/video10", "");
    tree.WriteFile("../dev/video2", "");
    tree.WriteFile("../dev/videox", "");
    fs::create_directories(dev + "/v4l/by-id");
    fs::create_symlink("../../video10", dev + "/v4l/by-id/usb-Cam_0001-video-index0");
    fs::create_symlink("../../video10", dev + "/v4l/by-path/pci-0000:00:14.0-usb-0:2:1.0");
    fs::create_symlink("../../video99", dev + "/v4l/by-path/dangling");
    const std::vector<CameraEntry> cameras = ListCameras(dev);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0].device, dev + "/video2");
    EXPECT_TRUE(cameras[0].names.empty());
    EXPECT_EQ(cameras[1].device, dev + "/video10");
    EXPECT_EQ(cameras[1].names, (std::vector<std::string>{"by-id/usb-Cam_0001-video-index0",
                                                          "by-path/pci-0000:00:14.0-usb-0:2:1.0"}));
}

TEST(SetupUnitName, EscapesPathsLikeSystemdEscape) {
    for (const std::string path : {"/srv/show", "/tmp/my show/Ä-1.x/", "/.hidden//a_b:c", "/"}) {
        const Outcome real = Shell("systemd-escape --path '" + path + "'");
        ASSERT_EQ(real.status, 0) << real.output;
        EXPECT_EQ(EscapeUnitPath(path) + "\n", real.output) << path;
    }
}
