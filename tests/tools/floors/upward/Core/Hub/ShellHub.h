/*
 * Defines an empty class; the sibling Badge.h and ShellHub.cpp include it.
 */
#pragma once

class ShellHub {};
