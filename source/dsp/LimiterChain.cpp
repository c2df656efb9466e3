/*
 * Limits a block of oversampled stereo audio through one stereo unit or a mid and a side unit,
 * steered by a separate key. Each block first passes its settings to the stages and filters, then
 * goes through in spans: the key is high-passed into the work buffer, two compressor stages in
 * series reduce the audio, the second stage's gain is published, and make-up gain follows. In
 * mid/side mode the span is encoded into the work buffer, limited there and decoded back into the
 * audio. The stages, filters and make-up ramps carry their state from span to span and block to
 * block. Preparation has to come first, since it sizes the work buffer and sets the rate used for
 * the filters and ramps.
 */
#include "dsp/LimiterChain.h"

#include "dsp/FiniteState.h"

namespace
{
    // The first stage of every unit is a fixed 4:1 compressor above -10 dBFS.
    constexpr float firstStageThreshold = 0.31622776f;
    constexpr float firstStageRatio = 4.0f;
    constexpr float firstStageAttackMs = 2.0f;
    constexpr float firstStageReleaseMs = 200.0f;

    // The second stage limits at the unit's threshold; the "Aggressive" stage takes any ratio above 30 as 1000.
    constexpr float aggressiveLimitRatio = 31.0f;
    constexpr float aggressiveLimitAttackMs = 0.1f;
    constexpr float normalLimitRatio = 1000.0f;
    constexpr float normalLimitAttackMs = 0.001f;

    // Only a starting design: the next processed block sets the active units' own side-chain
    // frequencies.
    constexpr float preparedKeyFrequency = 20.0f;

    // Oversampled samples the units work on at a time: the audio, the key and the mid/side work channels of
    // one span fit a core's first-level cache.
    constexpr size_t spanLength = 512;
    // At an oversampled rate of 88200 Hz this makes a ramp of 88 samples.
    constexpr double makeUpRampSeconds = 0.001;

    // Mid and side, and their filtered keys; the stereo unit's filtered key takes the key channels. Each pair is
    // adjacent, so that two units can run side by side on it.
    enum WorkChannel
    {
        // The values are channel indices in the work buffer, so their order is part of the layout:
        // mid and side are 0 and 1, their keys 2 and 3, and the last entry, 4, is the channel
        // count.
        midChannel,
        sideChannel,
        firstKeyChannel,
        secondKeyChannel,
        numWorkChannels
    };

    // Takes the unit by value, so the caller's settings stay as they are and the fields not
    // replaced here carry over to the stage.
    CompressorSettings withStage (CompressorSettings unit, float threshold, float ratio, float attackMs, float releaseMs) noexcept
    {
        unit.threshold = threshold;
        unit.ratio = ratio;
        unit.attackMs = attackMs;
        unit.releaseMs = releaseMs;
        return unit;
    }

    juce::dsp::AudioBlock<float> workChannel (juce::AudioBuffer<float>& buffer, WorkChannel channel, size_t numSamples) noexcept
    {
        // A view into the buffer, not a copy: whatever is written through it lands in the buffer,
        // and blocks made for the same channel share their samples.
        return juce::dsp::AudioBlock<float> (buffer).getSingleChannelBlock ((size_t) channel).getSubBlock (0, numSamples);
    }

    // A channel and the one after it.
    juce::dsp::AudioBlock<float> workChannelPair (juce::AudioBuffer<float>& buffer, WorkChannel first, size_t numSamples) noexcept
    {
        return juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock ((size_t) first, 2).getSubBlock (0, numSamples);
    }
}

void LimiterChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    oversampledRate = spec.sampleRate;

    for (auto& stage : aggressiveStages)
        stage.prepare (spec.sampleRate);

    for (auto& stage : normalStages)
        stage.prepare (spec);

    for (auto* filter : { &stereoSideChainFilter[0], &stereoSideChainFilter[1], &midSideChainFilter, &sideSideChainFilter })
    {
        // Designing a cut-off leaves the filter's state alone, so the state is cleared separately.
        filter->reset();
        filter->setCutoff (oversampledRate, preparedKeyFrequency);
    }

    // Resetting a smoothed value sets the ramp length and also jumps the current gain to its
    // target, ending any ramp under way.
    for (auto* makeUp : { &stereoMakeUpGain, &midMakeUpGain, &sideMakeUpGain })
        makeUp->reset (spec.sampleRate, makeUpRampSeconds);

    // No span is longer than this: a maximum block of 2048 samples needs 512, one of 256 needs
    // only 256.
    workBuffer.setSize (numWorkChannels, (int) std::min ((size_t) spec.maximumBlockSize, spanLength));
}

void LimiterChain::reset() noexcept
{
    for (auto& stage : aggressiveStages)
        stage.reset();

    for (auto& stage : normalStages)
        stage.reset();

    for (auto* makeUp : { &stereoMakeUpGain, &midMakeUpGain, &sideMakeUpGain })
        makeUp->reset (oversampledRate, makeUpRampSeconds);
}

void LimiterChain::processUnits (juce::dsp::AudioBlock<float>& audio, const juce::dsp::AudioBlock<float>& key) noexcept
{
    const Unit stereo { stereoSettings, stereoFirst, stereoMakeUpGain };
    const Unit mid { midSettings, midFirst, midMakeUpGain };
    const Unit side { sideSettings, sideFirst, sideMakeUpGain };

    if (midSideModeOn)
    {
        // Only the units of the active mode are configured; those of the other mode keep their
        // earlier settings and state until the mode changes.
        configureUnit (mid);
        configureUnit (side);
        midSideChainFilter.setCutoff (oversampledRate, midSettings.sideChainFrequency);
        sideSideChainFilter.setCutoff (oversampledRate, sideSettings.sideChainFrequency);
    }
    else
    {
        configureUnit (stereo);

        for (auto& filter : stereoSideChainFilter)
            filter.setCutoff (oversampledRate, stereoSettings.sideChainFrequency);
    }

    // A span at a time, so that each pass over the span finds it in the cache.
    const auto numSamples = audio.getNumSamples();

    for (size_t start = 0; start < numSamples; start += spanLength)
    {
        // The last span takes what is left: 1200 samples run as 512, 512 and 176.
        const auto length = std::min (spanLength, numSamples - start);
        auto audioSpan = audio.getSubBlock (start, length);
        const auto keySpan = key.getSubBlock (start, length);

        if (midSideModeOn)
            processMidSide (mid, side, audioSpan, keySpan);
        else
            processStereo (stereo, audioSpan, keySpan);
    }

    for (auto* makeUp : { &stereoMakeUpGain, &midMakeUpGain, &sideMakeUpGain })
        FiniteState::restIfNotFinite (*makeUp);
}

// The unit's own ratio and attack reach neither stage, as both stages replace them; its threshold
// and release act in the second stage only.
CompressorSettings LimiterChain::firstStageSettings (const CompressorSettings& unit) noexcept
{
    return withStage (unit, firstStageThreshold, firstStageRatio, firstStageAttackMs, firstStageReleaseMs);
}

CompressorSettings LimiterChain::secondStageSettings (const CompressorSettings& unit, bool normalType) noexcept
{
    return normalType ? withStage (unit, unit.threshold, normalLimitRatio, normalLimitAttackMs, unit.releaseMs)
                      : withStage (unit, unit.threshold, aggressiveLimitRatio, aggressiveLimitAttackMs, unit.releaseMs);
}

// Sets the stages of both types, whichever is active, so a change of type finds its stages
// configured. The second stage is the index after the first, which relies on each unit's two
// indices being adjacent, such as 2 and 3 for mid.
void LimiterChain::configureUnit (const Unit& unit) noexcept
{
    const auto& settings = unit.settings;
    const auto first = firstStageSettings (settings);
    const auto second = unit.firstStage + 1;

    aggressiveStages[unit.firstStage].settings = first;
    normalStages[unit.firstStage].settings = first;
    aggressiveStages[second].settings = secondStageSettings (settings, false);
    normalStages[second].settings = secondStageSettings (settings, true);

    // Half the threshold's distance below full scale.
    const auto thresholdDb = juce::Decibels::gainToDecibels (settings.threshold);
    // A threshold of 0.25 is about -12 dB and gives +6 dB, a gain of 2. A threshold of 0 reads as
    // -100 dB, JUCE's floor, so the gain ends at +50 dB, about 316. An unchanged target does not
    // restart the ramp.
    unit.makeUpGain.setTargetValue ((float) juce::Decibels::decibelsToGain (-0.5 * (double) thresholdDb));
}

// The returned gain is the second stage's alone; the first stage's reduction is not part of it.
float LimiterChain::runStages (const Unit& unit, juce::dsp::AudioBlock<float>& audio, juce::dsp::AudioBlock<float>& key) noexcept
{
    const juce::dsp::ProcessContextReplacing<float> audioContext (audio);
    const juce::dsp::ProcessContextReplacing<float> keyContext (key);
    const auto second = unit.firstStage + 1;

    // Both stages detect on the same key, so one pass runs them in series.
    if (unit.settings.normalType)
    {
        BallisticsCompressor::processInSeries (normalStages[unit.firstStage], normalStages[second], audioContext, keyContext);
        return normalStages[second].currentGain.load();
    }

    LogDomainCompressor::processInSeries (aggressiveStages[unit.firstStage], aggressiveStages[second], audioContext, keyContext);
    return aggressiveStages[second].currentGain.load();
}

std::pair<float, float> LimiterChain::runUnitPair (const Unit& a, const Unit& b, juce::dsp::AudioBlock<float>& audio,
    juce::dsp::AudioBlock<float>& key) noexcept
{
    // Stages of different types belong to different classes, so no paired loop can take both
    // units; each then runs alone on its own channel.
    if (a.settings.normalType != b.settings.normalType)
    {
        auto audioA = audio.getSingleChannelBlock (0);
        auto keyA = key.getSingleChannelBlock (0);
        auto audioB = audio.getSingleChannelBlock (1);
        auto keyB = key.getSingleChannelBlock (1);
        const auto gainA = runStages (a, audioA, keyA);
        return { gainA, runStages (b, audioB, keyB) };
    }

    const juce::dsp::ProcessContextReplacing<float> audioContext (audio);
    const juce::dsp::ProcessContextReplacing<float> keyContext (key);
    const auto secondA = a.firstStage + 1;
    const auto secondB = b.firstStage + 1;

    if (a.settings.normalType)
    {
        BallisticsCompressor::processUnitPair (normalStages[a.firstStage], normalStages[secondA], normalStages[b.firstStage],
            normalStages[secondB], audioContext, keyContext);
        return { normalStages[secondA].currentGain.load(), normalStages[secondB].currentGain.load() };
    }

    LogDomainCompressor::processUnitPair (aggressiveStages[a.firstStage], aggressiveStages[secondA], aggressiveStages[b.firstStage],
        aggressiveStages[secondB], audioContext, keyContext);
    return { aggressiveStages[secondA].currentGain.load(), aggressiveStages[secondB].currentGain.load() };
}

void LimiterChain::applyMakeUp (const Unit& unit, juce::dsp::AudioBlock<float>& audio) noexcept
{
    // The ramp advances only while the gain is applied, by one step per sample, and continues from
    // one span to the next. With auto gain off it stands still.
    if (unit.settings.autoGain)
        audio.multiplyBy (unit.makeUpGain);
}

void LimiterChain::restStages (const Unit& unit) noexcept
{
    // Only the stages of the active type have run on the bad key, so the other type's are left
    // alone.
    for (const auto index : { unit.firstStage, unit.firstStage + 1 })
    {
        if (unit.settings.normalType)
            normalStages[index].reset();
        else
            aggressiveStages[index].reset();
    }
}

void LimiterChain::processStereo (const Unit& stereo, juce::dsp::AudioBlock<float>& audio, const juce::dsp::AudioBlock<float>& key) noexcept
{
    const auto numSamples = audio.getNumSamples();
    jassert (numSamples <= (size_t) workBuffer.getNumSamples());
    auto filteredKey = workChannelPair (workBuffer, firstKeyChannel, numSamples);

    const auto keyWasFinite = KeyHighPass::processPair (stereoSideChainFilter[0], key.getChannelPointer (0), filteredKey.getChannelPointer (0),
        stereoSideChainFilter[1], key.getChannelPointer (1), filteredKey.getChannelPointer (1), numSamples);
    // Every span overwrites the published gain, so the block's last span is the one that stays.
    unitGainReduction.exchange (runStages (stereo, audio, filteredKey));
    applyMakeUp (stereo, audio);

    // This has to follow the stages' run: they have just processed the bad key, and clearing them
    // earlier would let it straight back into their state.
    if (! keyWasFinite)
    {
        restStages (stereo);

        for (auto& filter : stereoSideChainFilter)
            filter.reset();
    }
}

void LimiterChain::processMidSide (const Unit& mid, const Unit& side, juce::dsp::AudioBlock<float>& audio,
    const juce::dsp::AudioBlock<float>& key) noexcept
{
    const auto numSamples = audio.getNumSamples();
    jassert (numSamples <= (size_t) workBuffer.getNumSamples());

    // The single channels and the pairs below are views of the same samples: the pairs feed the
    // paired loops, the single ones serve encoding, make-up gain and decoding.
    auto midBlock = workChannel (workBuffer, midChannel, numSamples);
    auto sideBlock = workChannel (workBuffer, sideChannel, numSamples);
    auto midKeyBlock = workChannel (workBuffer, firstKeyChannel, numSamples);
    auto sideKeyBlock = workChannel (workBuffer, secondKeyChannel, numSamples);
    auto midAndSide = workChannelPair (workBuffer, midChannel, numSamples);
    auto midAndSideKeys = workChannelPair (workBuffer, firstKeyChannel, numSamples);

    const auto encode = [numSamples] (const juce::dsp::AudioBlock<float>& stereo, float* sum, float* difference) {
        const auto* left = stereo.getChannelPointer (0);
        const auto* right = stereo.getChannelPointer (1);

        for (size_t i = 0; i < numSamples; ++i)
        {
            // Halving here lets the decoding be a plain sum and difference: left 0.8 and right 0.2
            // give mid 0.5 and side 0.3, which decode to 0.8 and 0.2 again.
            sum[i] = 0.5f * (left[i] + right[i]);
            difference[i] = 0.5f * (left[i] - right[i]);
        }
    };

    encode (audio, midBlock.getChannelPointer (0), sideBlock.getChannelPointer (0));

    // A key that is the audio itself has just been encoded.
    const auto keyIsAudio = key.getChannelPointer (0) == audio.getChannelPointer (0) && key.getChannelPointer (1) == audio.getChannelPointer (1);

    if (! keyIsAudio)
        encode (key, midKeyBlock.getChannelPointer (0), sideKeyBlock.getChannelPointer (0));

    // When the key is the audio, the filters read the encoded mid and side and write to the key
    // channels, leaving the audio to be limited untouched. Otherwise they filter the key channels
    // in place.
    const auto& keySource = keyIsAudio ? midAndSide : midAndSideKeys;
    const auto keysWereFinite = KeyHighPass::processPair (midSideChainFilter, keySource.getChannelPointer (0), midKeyBlock.getChannelPointer (0),
        sideSideChainFilter, keySource.getChannelPointer (1), sideKeyBlock.getChannelPointer (0), numSamples);

    // Mid has to be the first unit and side the second, to match their channels in both pairs and
    // the order of the returned gains.
    const auto [midGain, sideGain] = runUnitPair (mid, side, midAndSide, midAndSideKeys);
    unitGainReduction.exchange (midSideProcessOn ? sideGain : midGain);

    // These blocks already hold the limited samples, since the pair just processed covers the same
    // two channels.
    applyMakeUp (mid, midBlock);
    applyMakeUp (side, sideBlock);

    // Left or right not finite reaches both keys.
    if (! keysWereFinite)
    {
        restStages (mid);
        restStages (side);
        midSideChainFilter.reset();
        sideSideChainFilter.reset();
    }

    const auto* midSamples = midBlock.getChannelPointer (0);
    const auto* sideSamples = sideBlock.getChannelPointer (0);
    auto* left = audio.getChannelPointer (0);
    auto* right = audio.getChannelPointer (1);

    // The audio block is written only here, after the key has been read, which is what allows the
    // key to be the same block.
    for (size_t i = 0; i < numSamples; ++i)
    {
        left[i] = midSamples[i] + sideSamples[i];
        right[i] = midSamples[i] - sideSamples[i];
    }
}
