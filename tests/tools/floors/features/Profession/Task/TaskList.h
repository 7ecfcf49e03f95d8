/*
 * Defines an empty class with no includes; ChatScreen.cpp includes it across features.
 */
#pragma once

class TaskList {};
