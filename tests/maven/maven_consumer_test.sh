#!/usr/bin/env bash
# A Maven project of a user's own on the release folder, offline: its pom
# holds the README's dependency and repository as written (the folder's
# place put in), Debian's maven resolves the coordinates from the folder and
# every other artifact from the system's Maven repository, compiles the
# README's quick start program against them, and the program runs on the
# jar that Maven resolved.
#   maven_consumer_test.sh README REPOSITORY PROGRAM JAVA-HOME WORK
set -euo pipefail
readme=$1 repository=$2 program=$3 java_home=$4 work=$5

fail() {
    echo "FAIL: $*"
    exit 1
}

# The README's first <dependency> and <repositories> blocks, without the
# code block's indent, and its Gradle line.
dependency=$(sed -n '/^    <dependency>$/,/^    <\/dependency>$/{s/^    //;p}' "$readme" | sed '/<\/dependency>/q')
[[ -n $dependency ]] || fail "the README gives no <dependency>"
field() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" <<<"$dependency"; }
group=$(field groupId) artifact=$(field artifactId) version=$(field version)
gradle="implementation(\"$group:$artifact:$version\")"
grep -qxF "    $gradle" "$readme" || fail "the README's Gradle line is not $gradle"
placeholder=/path/to/ostrakon/build-release/maven
repositories=$(sed -n '/^    <repositories>$/,/^    <\/repositories>$/{s/^    //;p}' "$readme" | sed '/<\/repositories>/q')
[[ $repositories == *"file://$placeholder<"* ]] || fail "the README's <repositories> names no file://$placeholder"
repositories=${repositories//$placeholder/$repository}
repository_id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' <<<"$repositories")

rm -rf "$work"
mkdir -p "$work/project/src/main/java"
cp "$program" "$work/project/src/main/java/"
cat >"$work/project/pom.xml" <<POM
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>example</groupId>
  <artifactId>consumer</artifactId>
  <version>1</version>
  <properties>
    <maven.compiler.source>8</maven.compiler.source>
    <maven.compiler.target>8</maven.compiler.target>
    <project.build.sourceEncoding>UTF-8</project.build.sourceEncoding>
  </properties>
  <dependencies>
$dependency
  </dependencies>
$repositories
</project>
POM
# Everything but the README's repository (Maven's own plugins) from the
# system's repository.
cat >"$work/settings.xml" <<SETTINGS
<settings xmlns="http://maven.apache.org/SETTINGS/1.0.0">
  <mirrors>
    <mirror>
      <id>debian</id>
      <mirrorOf>*,!$repository_id</mirrorOf>
      <url>file:///usr/share/maven-repo</url>
    </mirror>
  </mirrors>
</settings>
SETTINGS

local_repository=$work/local-repository
if ! JAVA_HOME=$java_home mvn -o -Daether.offline.protocols=file -B -q -s "$work/settings.xml" \
    -Dmaven.repo.local="$local_repository" -f "$work/project/pom.xml" compile >"$work/maven.log" 2>&1; then
    cat "$work/maven.log"
    fail "mvn compile"
fi
jar=$local_repository/${group//.//}/$artifact/$version/$artifact-$version.jar
[[ -f $jar ]] || fail "Maven resolved no $jar"
printed=$("$java_home/bin/java" -cp "$work/project/target/classes:$jar" QuickStart 2>&1) || fail "the program: $printed"
[[ $(head -n 1 <<<"$printed") == "42 Completed successfully" ]] || fail "the program printed: $printed"
echo "ok: $group:$artifact:$version resolved, compiled against and run"
