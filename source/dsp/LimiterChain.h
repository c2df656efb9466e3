#pragma once

// Placeholder until the limiter chain is built.
class LimiterChain
{
};
