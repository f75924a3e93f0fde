#!/bin/sh
# ^DateTime, ^User
set -eu

