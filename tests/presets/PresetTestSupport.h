#pragma once

#include "presets/PresetManager.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace presets_test
{
    using message_loop::dispatchPendingMessages;
    using message_loop::dispatchUntil;

    // Sets or clears an environment variable for the object's lifetime, then puts back what was there.
    class ScopedEnvironmentVariable
    {
    public:
        ScopedEnvironmentVariable (const char* variableName, const std::optional<juce::String>& value)
            : name (variableName)
        {
            if (const auto* current = std::getenv (name))
                previous = current;

            set (value);
        }

        ~ScopedEnvironmentVariable() { set (previous); }

    private:
        void set (const std::optional<juce::String>& value)
        {
            if (value.has_value())
                setenv (name, value->toRawUTF8(), 1);
            else
                unsetenv (name);
        }

        const char* name;
        std::optional<juce::String> previous;
    };

    // The names of the files in a folder, hidden ones included (a failed write must leave no temporary behind), sorted.
    inline juce::StringArray fileNamesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
            names.add (file.getFileName());

        names.sort (false);
        return names;
    }

    // A fresh temporary folder standing in for the user's home and data home, so no test reaches the real ones.
    class TemporaryUserHome
    {
    public:
        TemporaryUserHome()
        {
            root.createDirectory();
        }

        ~TemporaryUserHome() { root.deleteRecursively(); }

        juce::File presetFolderUnder (const juce::File& dataFolder) const
        {
            return dataFolder.getChildFile ("Corvan Effect").getChildFile ("Corvan Limit").getChildFile ("Presets");
        }

        // A unique name, as CTest may run several of these tests at once.
        const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("corvan-preset-tests-" + juce::Uuid().toString());
        const juce::File home = root.getChildFile ("home");
        const juce::File dataHome = root.getChildFile ("data");

    private:
        ScopedEnvironmentVariable homeVariable { "HOME", home.getFullPathName() };
        ScopedEnvironmentVariable dataHomeVariable { "XDG_DATA_HOME", dataHome.getFullPathName() };
    };

    // Makes every write into a regular file fail, as on a full disk; unlike permissions, this also binds root.
    class ScopedFailingFileWrites
    {
    public:
        ScopedFailingFileWrites()
        {
            getrlimit (RLIMIT_FSIZE, &previousLimit);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);

            auto noBytes = previousLimit;
            noBytes.rlim_cur = 0;
            EXPECT_EQ (setrlimit (RLIMIT_FSIZE, &noBytes), 0);
        }

        ~ScopedFailingFileWrites()
        {
            setrlimit (RLIMIT_FSIZE, &previousLimit);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit previousLimit {};
        void (*previousHandler) (int) = nullptr;
    };

    inline bool isRoot()
    {
        return geteuid() == 0;
    }

    // Takes the write permission away from a folder for the object's lifetime. Root ignores permissions, so for
    // root the folder is also made immutable, which keeps its entries from being added, removed or renamed by
    // anyone; that needs a file system with the flag, and isBinding says whether the folder is now truly closed.
    class ScopedReadOnlyFolder
    {
    public:
        explicit ScopedReadOnlyFolder (const juce::File& folderToProtect)
            : folder (folderToProtect)
        {
            EXPECT_EQ (chmod (path(), 0555), 0);
            immutable = isRoot() && setImmutable (true);
        }

        ~ScopedReadOnlyFolder()
        {
            if (immutable)
                setImmutable (false);

            chmod (path(), 0755);
        }

        bool isBinding() const { return ! isRoot() || immutable; }

    private:
        const char* path() const { return folder.getFullPathName().toRawUTF8(); }

        bool setImmutable (bool shouldBeImmutable) const
        {
            const auto descriptor = open (path(), O_RDONLY | O_DIRECTORY);

            if (descriptor < 0)
                return false;

            int flags = 0;
            auto done = ioctl (descriptor, FS_IOC_GETFLAGS, &flags) == 0;

            if (done)
            {
                flags = shouldBeImmutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
                done = ioctl (descriptor, FS_IOC_SETFLAGS, &flags) == 0;
            }

            close (descriptor);
            return done;
        }

        juce::File folder;
        bool immutable = false;
    };

    // Takes the read permission away from a folder for the object's lifetime, so it can be entered but not listed:
    // a file in it is there for whoever names it, yet missing from every listing. Root reads any folder, so for
    // root the calling thread also gives up that right meanwhile; isBinding says whether the listing is now closed.
    class ScopedUnlistableFolder
    {
    public:
        explicit ScopedUnlistableFolder (const juce::File& folderToClose)
            : folder (folderToClose)
        {
            EXPECT_EQ (chmod (path(), 0300), 0);

            if (isRoot() && syscall (SYS_capget, &header, saved) == 0)
            {
                __user_cap_data_struct reduced[2] { saved[0], saved[1] };
                reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
                capabilitiesReduced = syscall (SYS_capset, &header, reduced) == 0;
            }
        }

        ~ScopedUnlistableFolder()
        {
            if (capabilitiesReduced)
                syscall (SYS_capset, &header, saved);

            chmod (path(), 0755);
        }

        bool isBinding() const { return folder.findChildFiles (juce::File::findFiles, false).isEmpty(); }

    private:
        const char* path() const { return folder.getFullPathName().toRawUTF8(); }

        juce::File folder;
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct saved[2] {};
        bool capabilitiesReduced = false;
    };

    // A preset tree as preset files and factory trees hold it, with only the given parameters.
    inline juce::ValueTree makePreset (const juce::String& storedName, const std::map<std::string, float>& values)
    {
        juce::ValueTree preset ("CorvanLimit");
        preset.setProperty (PresetManager::presetNameProperty, storedName, nullptr);

        for (const auto& [id, value] : values)
            preset.appendChild (juce::ValueTree ("PARAM", { { "id", juce::String (id) }, { "value", (double) value } }), nullptr);

        return preset;
    }
}
